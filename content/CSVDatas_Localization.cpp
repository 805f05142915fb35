/*
 * Loads the shipped text table on demand and answers lookups by scanning its rows. Each lookup
 * runs StaticLoad first, which reads and parses the CSV through Load once and returns at once
 * afterwards. The named Find and FindAll methods only pick a column, as a pointer to a Row member,
 * for FindFirst and FindEvery. All of them work on the State held by the current engine.
 */
#include "content/CSVDatas_Localization.h"

#include "content/CsvReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

CSVDatas_Localization::State& CSVDatas_Localization::Current() { return Engine::Current().Facility<State>(); }

void CSVDatas_Localization::StaticLoad() {
    if (Current().isLoaded) return;
    auto asset = Resources::Load<TextAsset>(resourcePath);
    if (!asset) {
        // Without the table every label stays empty; keep running, loudly.
        Log::Error(std::string("Localization table \"") + resourcePath + "\" not found; all texts are empty");
        // A missing table counts as loaded too, so the error is logged once and not again on each
        // lookup.
        Current().rowList.clear();
        Current().isLoaded = true;
        return;
    }
    Load(asset->text);
}

void CSVDatas_Localization::Load(const std::string& csv) {
    Current().rowList.clear();
    std::vector<CsvReader::Record> records = CsvReader::Read(csv);
    // Record 0 is the header. A blank line arrives as a record without values, so it is logged and
    // becomes a row of four empty cells.
    for (std::size_t i = 1; i < records.size(); ++i) {
        std::vector<std::string>& values = records[i].values;
        if (values.size() < 4) {
            // A fault of the table file: keep the row so later rows stay in
            // place, with the missing cells empty.
            Log::Error("Localization table line " + std::to_string(records[i].line) + " has " +
                       std::to_string(values.size()) + " of its 4 values; the missing ones are left empty");
            values.resize(4);
        }
        // Cells past the fourth are checked here as well, though only the first four go into the
        // row.
        for (std::string& value : values)
            if (!Utf8::IsValid(value)) {
                Log::Error("Localization table line " + std::to_string(records[i].line) +
                           " holds text that is not valid UTF-8; shown with replacement characters");
                value = Utf8::Repaired(value);
            }
        Current().rowList.push_back(std::make_shared<const Row>(
            Row{std::move(values[0]), std::move(values[1]), std::move(values[2]), std::move(values[3])}));
    }
    // Also set when Load is called directly, so a later lookup keeps that table and does not read
    // the shipped one over it.
    Current().isLoaded = true;
}

// The reference is to the live list, whose contents change with the next Load; a RowPtr taken from
// it keeps its row alive.
const CSVDatas_Localization::RowList& CSVDatas_Localization::GetRowList() {
    StaticLoad();
    return Current().rowList;
}

int CSVDatas_Localization::NumRows() {
    StaticLoad();
    return static_cast<int>(Current().rowList.size());
}

CSVDatas_Localization::RowPtr CSVDatas_Localization::GetAt(int i) {
    StaticLoad();
    // Checked while still signed: a cast -1 would become a huge index.
    if (i < 0 || i >= static_cast<int>(Current().rowList.size())) return nullptr;
    return Current().rowList[static_cast<std::size_t>(i)];
}

// Compares whole cells exactly, case included. With duplicates the earliest row in the file wins,
// and an empty `find` matches the first row whose cell is empty.
CSVDatas_Localization::RowPtr CSVDatas_Localization::FindFirst(Column column, std::string_view find) {
    StaticLoad();
    for (const RowPtr& row : Current().rowList)
        if ((*row).*column == find) return row;
    return nullptr;
}

// Returns a new list in file order that shares the rows, empty when nothing matches.
CSVDatas_Localization::RowList CSVDatas_Localization::FindEvery(Column column, std::string_view find) {
    StaticLoad();
    RowList found;
    for (const RowPtr& row : Current().rowList)
        if ((*row).*column == find) found.push_back(row);
    return found;
}

CSVDatas_Localization::RowPtr CSVDatas_Localization::Find_key(std::string_view find) {
    return FindFirst(&Row::key, find);
}
CSVDatas_Localization::RowPtr CSVDatas_Localization::Find_Korean(std::string_view find) {
    return FindFirst(&Row::Korean, find);
}
CSVDatas_Localization::RowPtr CSVDatas_Localization::Find_English(std::string_view find) {
    return FindFirst(&Row::English, find);
}
CSVDatas_Localization::RowPtr CSVDatas_Localization::Find_Indonesian(std::string_view find) {
    return FindFirst(&Row::Indonesian, find);
}

CSVDatas_Localization::RowList CSVDatas_Localization::FindAll_key(std::string_view find) {
    return FindEvery(&Row::key, find);
}
CSVDatas_Localization::RowList CSVDatas_Localization::FindAll_Korean(std::string_view find) {
    return FindEvery(&Row::Korean, find);
}
CSVDatas_Localization::RowList CSVDatas_Localization::FindAll_English(std::string_view find) {
    return FindEvery(&Row::English, find);
}
CSVDatas_Localization::RowList CSVDatas_Localization::FindAll_Indonesian(std::string_view find) {
    return FindEvery(&Row::Indonesian, find);
}
