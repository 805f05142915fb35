#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A failed SQLite call: its result code and SQLite's message.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& what) : std::runtime_error(what), code(code) {}
    int code;
    // The file is not a database, or its pages contradict each other: only
    // setting it aside helps.
    bool IsDamage() const;
};

// One connection to an SQLite database file, over the plain sqlite3 C API.
// Values reach statements only as bound parameters: SQL text is always a
// constant of the caller's code, never built from data.
class SqliteDatabase {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;

    // A prepared statement; reset and rebound for each run.
    class Statement {
    public:
        Statement(sqlite3* db, std::string_view sql);
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        // Binds `values` to ?1, ?2 ... after a reset.
        Statement& Bind(const std::vector<Value>& values);
        // The next row; false once done.
        bool Step();
        int64_t Int(int column) const;
        double Real(int column) const;
        std::string Text(int column) const;
        bool IsNull(int column) const;

    private:
        sqlite3* db;
        sqlite3_stmt* statement = nullptr;
    };

    // Opens (and creates) the file; throws SqlError.
    explicit SqliteDatabase(const std::filesystem::path& file);
    // A private database in memory, for a run that must not touch the file.
    static SqliteDatabase InMemory();
    ~SqliteDatabase();
    SqliteDatabase(SqliteDatabase&& other) noexcept;
    SqliteDatabase& operator=(SqliteDatabase&&) = delete;
    SqliteDatabase(const SqliteDatabase&) = delete;

    // Runs constant SQL (one or more statements, no parameters).
    void Execute(const char* sql);
    // Runs one statement with `values` bound, to its end.
    void Run(std::string_view sql, const std::vector<Value>& values = {});
    Statement Prepare(std::string_view sql) { return Statement(db, sql); }
    int64_t LastInsertId() const { return sqlite3_last_insert_rowid(db); }

    int UserVersion();
    void SetUserVersion(int version);
    // Asks for write-ahead logging; where the file system cannot share its
    // index (a browser's), asks again with the connection holding the file
    // alone. Returns the journal mode in force, which may be another.
    std::string UseWriteAheadLog();
    // "ok", or SQLite's first complaint.
    std::string QuickCheck();

    // BEGIN IMMEDIATE ... COMMIT; rolled back unless committed.
    class Transaction {
    public:
        explicit Transaction(SqliteDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void Commit();

    private:
        SqliteDatabase& database;
        bool done = false;
    };

private:
    explicit SqliteDatabase(sqlite3* db) : db(db) {}
    sqlite3* db = nullptr;
};
