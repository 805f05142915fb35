/*
 * Tests the localization table from CSV text to lookup results. Load parses text into rows, the
 * Find and FindAll functions search them by exact cell text, and faults in the text are reported
 * to Log with their line. The table is reached through static functions, so every test builds an
 * Engine first to start with an empty table and log. The last two tests never call Load and let
 * the first access read the table from Resources instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/CSVDatas_Localization.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "tests/content/ContentTestSetup.h"

namespace {
using Table = CSVDatas_Localization;

const std::string header = "Key,Korean,English,Indonesian\n";

class CSVDatas_LocalizationTest : public ::testing::Test {
protected:
    // Built anew for each test, since the test framework makes a new fixture object every time.
    Engine run;
};

}  // namespace

TEST_F(CSVDatas_LocalizationTest, HeaderOnlyGivesAnEmptyTable) {
    Table::Load("Key,Korean,English,Indonesian");
    EXPECT_TRUE(Table::IsLoaded());
    EXPECT_EQ(Table::NumRows(), 0);
    // The header's own words are not found, so it is not kept as a row.
    EXPECT_EQ(Table::Find_key("Key"), nullptr);
    EXPECT_EQ(Table::Find_English("English"), nullptr);
    EXPECT_TRUE(Table::FindAll_key("Key").empty());
}

TEST_F(CSVDatas_LocalizationTest, QuotedCellsKeepCommasLineBreaksAndQuotes) {
    Table::Load(header +
                "A,가,\"Hello, friend\",Halo\n"
                "B,나,\"first\nsecond\",Dua\n"
                "C,다,\"say \"\"hi\"\"\",Tiga\n");
    ASSERT_EQ(Table::NumRows(), 3);
    EXPECT_EQ(Table::GetAt(0)->English, "Hello, friend");
    EXPECT_EQ(Table::GetAt(0)->Indonesian, "Halo");
    // A bare line feed inside quotes comes back as CR LF.
    EXPECT_EQ(Table::GetAt(1)->English, "first\r\nsecond");
    EXPECT_EQ(Table::GetAt(1)->Indonesian, "Dua");
    EXPECT_EQ(Table::GetAt(2)->English, "say \"hi\"");
    EXPECT_EQ(Table::GetAt(2)->Korean, "다");
}

TEST_F(CSVDatas_LocalizationTest, LookupsMatchExactlyAndFindTheFirstInFileOrder) {
    // The first row has six cells for four columns, and its key and Indonesian text both return in
    // the third row, so "first match" and "all matches" give different answers.
    Table::Load(header +
                "Twice,하나,One,Satu,extra,cells\n"
                "Other,둘,Two,Dua\n"
                "Twice,셋,Three,Satu\n");
    ASSERT_EQ(Table::NumRows(), 3);
    // Compares pointers: the lookup must hand out the table's own row, not an equal copy.
    EXPECT_EQ(Table::Find_key("Twice"), Table::GetAt(0));
    Table::RowList both = Table::FindAll_key("Twice");
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], Table::GetAt(0));
    EXPECT_EQ(both[1], Table::GetAt(2));
    EXPECT_EQ(Table::Find_key("twice"), nullptr);
    EXPECT_TRUE(Table::FindAll_key("TWICE").empty());
    EXPECT_EQ(Table::Find_Korean("둘"), Table::GetAt(1));
    EXPECT_EQ(Table::Find_English("Three"), Table::GetAt(2));
    EXPECT_EQ(Table::Find_Indonesian("Satu"), Table::GetAt(0));
    EXPECT_EQ(Table::FindAll_Indonesian("Satu").size(), 2u);
    EXPECT_EQ(Table::FindAll_Korean("셋").size(), 1u);
    EXPECT_EQ(Table::FindAll_English("Two").size(), 1u);
    EXPECT_EQ(Table::Find_English("three"), nullptr);
    EXPECT_EQ(Table::GetAt(0)->Indonesian, "Satu");  // cells after the fourth are ignored
    EXPECT_EQ(&Table::GetRowList(), &Table::GetRowList());
}

TEST_F(CSVDatas_LocalizationTest, GetAtOutsideTheTableIsNone) {
    Table::Load(header + "A,a,a,a\n");
    EXPECT_NE(Table::GetAt(0), nullptr);
    EXPECT_EQ(Table::GetAt(Table::NumRows()), nullptr);
    EXPECT_EQ(Table::GetAt(-1), nullptr);
}

TEST_F(CSVDatas_LocalizationTest, ShortRecordsKeepTheirRowWithEmptyCellsAndAreReported) {
    Table::Load(header +
                "A,가,Alpha\n"
                "\n"
                "B,나,Bravo,Bravo\n"
                "\n");
    ASSERT_EQ(Table::NumRows(), 4);
    EXPECT_EQ(Table::GetAt(0)->English, "Alpha");
    EXPECT_EQ(Table::GetAt(0)->Indonesian, "");
    EXPECT_EQ(Table::GetAt(1)->key, "");
    EXPECT_EQ(Table::GetAt(2)->key, "B");
    EXPECT_EQ(Table::GetAt(3)->key, "");
    EXPECT_TRUE(Log::Contains("Localization table line 2 has 3 of its 4 values"));
    EXPECT_TRUE(Log::Contains("Localization table line 3 has 0 of its 4 values"));
    EXPECT_TRUE(Log::Contains("Localization table line 5 has 0 of its 4 values"));
    EXPECT_FALSE(Log::Contains("line 4 has"));
}

TEST_F(CSVDatas_LocalizationTest, TextThatIsNotUtf8IsRepairedAndReported) {
    // Each of the two invalid bytes in the Korean cell becomes its own U+FFFD. In the Indonesian
    // cell \xc3 announces a second byte that \x28 cannot be, so only \xc3 is replaced and the "("
    // stays.
    Table::Load(header + "A,\xff\xfe,ok,\xc3\x28\nB,나,Two,Dua\n");
    ASSERT_EQ(Table::NumRows(), 2);
    EXPECT_EQ(Table::GetAt(0)->Korean, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(Table::GetAt(0)->Indonesian, "\xEF\xBF\xBD(");
    EXPECT_EQ(Table::GetAt(1)->Korean, "나");
    EXPECT_TRUE(Log::Contains("Localization table line 2 holds text that is not valid UTF-8"));
    EXPECT_FALSE(Log::Contains("line 3 holds"));
}

TEST_F(CSVDatas_LocalizationTest, LoadReplacesTheRowsButHandedOutRowsStayValid) {
    Table::Load(header + "Old,a,b,c\n");
    // Holding the pointer across the second Load is the point: the row must outlive its place in
    // the table.
    Table::RowPtr old = Table::Find_key("Old");
    Table::Load(header + "New,d,e,f\n");
    EXPECT_EQ(Table::NumRows(), 1);
    EXPECT_EQ(Table::Find_key("Old"), nullptr);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->English, "b");
    EXPECT_TRUE(Table::IsLoaded());
}

// The first load of a run: each test makes a run (an engine) of its own.
TEST(CSVDatas_LocalizationFirstLoad, IsLoadedDoesNotLoadAndTheFirstLookupReadsTheShippedTable) {
    Engine run;
    // Must be set before the first lookup, because that lookup does the reading.
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    EXPECT_FALSE(Table::IsLoaded());
    // Asked twice, since a first call that triggered the load would still answer false.
    EXPECT_FALSE(Table::IsLoaded());
    auto row = Table::Find_key("UIText_AppQuit");
    EXPECT_TRUE(Table::IsLoaded());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->English, "Do you want to quit the game?");
}

TEST(CSVDatas_LocalizationFirstLoad, MissingResourceGivesAnEmptyLoadedTableAndAnError) {
    Engine run;
    Log::SetEcho(false);
    Resources::SetRoot(std::filesystem::temp_directory_path() / "pimo-no-such-resources");
    // NumRows triggers the load, unlike IsLoaded, so the order of these two checks matters. A
    // failed load still counts as loaded.
    EXPECT_EQ(Table::NumRows(), 0);
    EXPECT_TRUE(Table::IsLoaded());
    EXPECT_TRUE(Log::Contains("Localization table \"Datas/PimoLetters - Localization\" not found"));
}
