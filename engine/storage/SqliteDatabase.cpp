/*
 * Ties an SQLite connection, its prepared statements and its transactions to the lifetime of
 * objects, and turns failed calls into SqlError. SQL with values goes through Run or a Statement,
 * which is bound and then stepped row by row; transaction commands and settings without a result
 * go through Execute. Statements and transactions only borrow the connection, so they must end
 * before the database object is moved or destroyed.
 */
#include "engine/storage/SqliteDatabase.h"

#include <utility>

namespace {

// sqlite3_errmsg describes the latest call on the connection, so this must follow the failed call
// before another one replaces the message.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing) {
    std::string message(doing);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqlError(code, message);
}

}  // namespace

bool SqlError::IsDamage() const {
    // The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

SqliteDatabase::Statement::Statement(sqlite3* db, std::string_view sql) : db(db) {
    // The length is passed, so `sql` needs no terminating zero. Only the first statement in it is
    // compiled.
    const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) Fail(db, code, "prepare");
}

SqliteDatabase::Statement::~Statement() { sqlite3_finalize(statement); }

SqliteDatabase::Statement& SqliteDatabase::Statement::Bind(const std::vector<Value>& values) {
    // SQLite refuses to bind to a statement that has been stepped and not reset. Clearing makes
    // parameters without a new value NULL instead of keeping the last run's.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < values.size(); ++i) {
        // Parameters count from 1: values[0] goes to ?1.
        const int index = static_cast<int>(i) + 1;
        int code = SQLITE_OK;
        if (const auto* number = std::get_if<int64_t>(&values[i]))
            code = sqlite3_bind_int64(statement, index, *number);
        else if (const auto* real = std::get_if<double>(&values[i]))
            code = sqlite3_bind_double(statement, index, *real);
        else if (const auto* text = std::get_if<std::string>(&values[i]))
            code = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        else
            code = sqlite3_bind_null(statement, index);
        if (code != SQLITE_OK) Fail(db, code, "bind");
    }
    return *this;
}

bool SqliteDatabase::Statement::Step() {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    // The error stays with the statement until it is reset.
    sqlite3_reset(statement);
    Fail(db, code, "step");
}

int64_t SqliteDatabase::Statement::Int(int column) const { return sqlite3_column_int64(statement, column); }
double SqliteDatabase::Statement::Real(int column) const { return sqlite3_column_double(statement, column); }
bool SqliteDatabase::Statement::IsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

// NULL and empty text both give an empty string; IsNull tells them apart.
std::string SqliteDatabase::Statement::Text(int column) const {
    // Fetched before the byte count, because a conversion to text can change that count.
    const auto* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement, column))
                : std::string();
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) {
    const int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close.
        std::string message = std::string("open \"") + file.string() + "\": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
        throw SqlError(code, message);
    }
    sqlite3_extended_result_codes(db, 1);
    // A busy file (another copy of the game) waits a little instead of failing at once.
    sqlite3_busy_timeout(db, 2000);
}

SqliteDatabase SqliteDatabase::InMemory() {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_close(db);
        throw SqlError(code, "open a database in memory");
    }
    return SqliteDatabase(db);
}

// sqlite3_close refuses while a statement is not finalized. After a move `db` is null, which it
// accepts and ignores.
SqliteDatabase::~SqliteDatabase() { sqlite3_close(db); }

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept : db(std::exchange(other.db, nullptr)) {}

void SqliteDatabase::Execute(const char* sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (code == SQLITE_OK) return;
    // Copied before sqlite3_free releases the text.
    std::string message = error ? error : sqlite3_errstr(code);
    sqlite3_free(error);
    throw SqlError(code, message);
}

void SqliteDatabase::Run(std::string_view sql, const std::vector<Value>& values) {
    Statement statement(db, sql);
    statement.Bind(values);
    // Rows are discarded, but stepping to the end lets the statement do all its work.
    while (statement.Step()) {}
}

// A database whose version was never set also reports 0.
int SqliteDatabase::UserVersion() {
    Statement statement(db, "PRAGMA user_version");
    return statement.Step() ? static_cast<int>(statement.Int(0)) : 0;
}

void SqliteDatabase::SetUserVersion(int version) {
    // A pragma takes no parameters; the number is our own constant.
    const std::string sql = "PRAGMA user_version = " + std::to_string(version);
    Execute(sql.c_str());
}

std::string SqliteDatabase::UseWriteAheadLog() {
    auto journalMode = [this] {
        Statement statement(db, "PRAGMA journal_mode = WAL");
        return statement.Step() ? statement.Text(0) : std::string();
    };
    std::string mode = journalMode();
    // SQLite answers a refused change with the mode still in force, not with an error, so the text
    // must be compared.
    if (mode == "wal") return mode;
    // With exclusive locking set before WAL is first used, SQLite keeps the log's index in its own
    // memory and needs no shared memory.
    Execute("PRAGMA locking_mode = EXCLUSIVE");
    mode = journalMode();
    if (mode != "wal") Execute("PRAGMA locking_mode = NORMAL");
    return mode;
}

std::string SqliteDatabase::QuickCheck() {
    Statement statement(db, "PRAGMA quick_check(1)");
    return statement.Step() ? statement.Text(0) : std::string("no answer");
}

SqliteDatabase::Transaction::Transaction(SqliteDatabase& database) : database(database) {
    // Takes the write lock now, so a busy database shows up here and not at a later write.
    database.Execute("BEGIN IMMEDIATE");
}

SqliteDatabase::Transaction::~Transaction() {
    if (done) return;
    try {
        database.Execute("ROLLBACK");
    } catch (const SqlError&) {
        // A failed statement may have rolled the transaction back already.
    }
}

void SqliteDatabase::Transaction::Commit() {
    // If this throws, `done` stays false and the destructor rolls back.
    database.Execute("COMMIT");
    done = true;
}
