#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The table of on-screen texts: one row per key with its Korean, English and
// Indonesian wording, read from the shipped CSV on the first lookup and kept
// for the run. Rows are shared with callers and never change once made.
class CSVDatas_Localization {
public:
    struct Row {
        std::string key;
        std::string Korean;
        std::string English;
        std::string Indonesian;
    };
    using RowPtr = std::shared_ptr<const Row>;
    using RowList = std::vector<RowPtr>;

    static constexpr const char* resourcePath = "Datas/PimoLetters - Localization";

    static bool IsLoaded() { return Current().isLoaded; }
    static void StaticLoad();
    // Replaces the table with the rows of `csv`; its first record is a header.
    static void Load(const std::string& csv);

    static const RowList& GetRowList();
    static int NumRows();
    static RowPtr GetAt(int i);

    static RowPtr Find_key(std::string_view find);
    static RowPtr Find_Korean(std::string_view find);
    static RowPtr Find_English(std::string_view find);
    static RowPtr Find_Indonesian(std::string_view find);

    static RowList FindAll_key(std::string_view find);
    static RowList FindAll_Korean(std::string_view find);
    static RowList FindAll_English(std::string_view find);
    static RowList FindAll_Indonesian(std::string_view find);

    CSVDatas_Localization() = delete;

private:
    using Column = std::string Row::*;

    // The loaded table, one per engine: a new run loads it afresh.
    struct State {
        RowList rowList;
        bool isLoaded = false;
    };
    friend class Engine;
    static State& Current();

    static RowPtr FindFirst(Column column, std::string_view find);
    static RowList FindEvery(Column column, std::string_view find);
};
