/*
 * Fixes the rules by which CsvReader::Read cuts text into records, each with its values and the
 * line it starts on. A table of named cases runs through one parameterized test. Two more tests
 * cover what does not fit that table: the error logged for a quote that is never closed, and the
 * limit on values in one record.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CsvReader.h"
#include "engine/core/Log.h"

namespace {
using Values = std::vector<std::string>;

struct CsvCase {
    const char* name;
    std::string text;
    // An empty list is a record without values, as from a blank line; a lone comma instead gives
    // two empty strings.
    std::vector<Values> records;
    std::vector<int> lines = {};  // checked when given
};

// The test framework finds this through the argument's type, so it must stay in the namespace of
// CsvCase. It makes failures show the case's name.
void PrintTo(const CsvCase& c, std::ostream* os) { *os << c.name; }

class CsvReaderCases : public ::testing::TestWithParam<CsvCase> {};
}  // namespace

TEST_P(CsvReaderCases, SplitsIntoRecords) {
    const CsvCase& c = GetParam();
    std::vector<CsvReader::Record> records = CsvReader::Read(c.text);
    std::vector<Values> got;
    std::vector<int> lines;
    for (auto& record : records) {
        got.push_back(record.values);
        lines.push_back(record.line);
    }
    // Whole lists are compared, so a surplus or lost record fails as well as a wrong value.
    EXPECT_EQ(got, c.records);
    if (!c.lines.empty()) {
        EXPECT_EQ(lines, c.lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CsvReaderCases,
    ::testing::Values(
        CsvCase{"EmptyText", "", {}},
        CsvCase{"LineBreaksOfAllKinds", "a\nb\rc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}, {1, 2, 3, 4}},
        CsvCase{"OneBreakAtTheEndAddsNothing", "a,b\n", {{"a", "b"}}},
        CsvCase{"SecondBreakAtTheEndAddsAnEmptyRecord", "a,b\r\n\r\n", {{"a", "b"}, {}}},
        CsvCase{"BlankLineIsARecordWithoutValues", "a\n\nb", {{"a"}, {}, {"b"}}, {1, 2, 3}},
        CsvCase{"OnlyALineBreak", "\n", {{}}}, CsvCase{"SpacesAreKept", " a , b ", {{" a ", " b "}}},
        CsvCase{"EmptyValuesAndTrailingComma", "a,,b,", {{"a", "", "b", ""}}}, CsvCase{"LoneComma", ",", {{"", ""}}},
        CsvCase{"QuotedValueHoldsCommas", "k,\"x, y\",z", {{"k", "x, y", "z"}}},
        CsvCase{"DoubledQuoteIsOneQuote", "\"say \"\"hi\"\" now\",b", {{"say \"hi\" now", "b"}}},
        CsvCase{"EmptyQuotedValue", "\"\",b", {{"", "b"}}}, CsvCase{"OnlyADoubledQuote", "\"\"\"\"", {{"\""}}},
        CsvCase{"QuotedValueClosedByCommaAtLineEnd", "\"a\",", {{"a", ""}}},
        CsvCase{"StrayQuoteInsideQuotedIsDropped", "\"ab\"cd\",e", {{"abcd", "e"}}},
        CsvCase{"StrayQuoteKeepsTheValueQuoted", "\"ab\"c,d\",e", {{"abc,d", "e"}}},
        CsvCase{"QuoteInsidePlainValueIsOrdinary", "ab\"c,d\"", {{"ab\"c", "d\""}}},
        CsvCase{"LineBreakInQuotesBecomesCrLf", "k,\"one\ntwo\",z\nnext", {{"k", "one\r\ntwo", "z"}, {"next"}}, {1, 3}},
        CsvCase{"CrLfInQuotesStaysCrLf", "\"one\r\ntwo\"", {{"one\r\ntwo"}}},
        CsvCase{"BareCrInQuotesBecomesCrLf", "\"one\rtwo\"", {{"one\r\ntwo"}}},
        CsvCase{"BlankLineInsideQuotes", "\"a\n\nb\"", {{"a\r\n\r\nb"}}},
        CsvCase{"TextEndsInsideQuotedValue", "h\nk,\"open", {{"h"}, {"k", "open"}}},
        CsvCase{"TextEndsInsideQuotedValueAfterABreak", "k,\"open\n", {{"k", "open"}}},
        CsvCase{"TextEndsInsideQuotedValueAfterTwoBreaks", "k,\"open\n\n", {{"k", "open\r\n"}}},
        CsvCase{"DoubledQuoteAtLineEndContinuesTheValue", "\"a\"\"\nb\"", {{"a\"\r\nb"}}}),
    [](const ::testing::TestParamInfo<CsvCase>& info) { return std::string(info.param.name); });

TEST(CsvReaderTest, AQuoteNeverClosedIsLoggedWithTheLineItStartsOn) {
    struct Case {
        const char* text;
        const char* error;  // none: nothing logged
    };
    const Case cases[] = {
        {"\"\nk1,a\nk2,b", "the quoted value that starts on line 1 is never closed"},
        {"h\nk,\"open\nmore", "the quoted value that starts on line 2 is never closed"},
        {"k,\"closed\nacross\",z\nnext", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        // The count below covers the whole log, so entries from the previous case must go first.
        Log::Clear();
        CsvReader::Read(test.text);
        // One entry for the whole text, naming the line where the quote opens rather than the line
        // where the text ends.
        EXPECT_EQ(Log::Lines().size(), test.error ? 1u : 0u);
        if (test.error) {
            EXPECT_TRUE(Log::Contains(test.error));
        }
    }
}

TEST(CsvReaderTest, KeepsAtMostAThousandValuesAndGoesOnWithTheNextRecord) {
    std::string wide;
    // Values 0 to 1004, with a comma before each but the first. That is five over the limit,
    // before the quoted one is added.
    for (int i = 0; i < 1005; ++i) wide += (i ? "," : "") + std::to_string(i);
    // A dropped value may still span lines; the next record starts after it.
    wide += ",\"dropped\nstill dropped\"\nnext";
    std::vector<CsvReader::Record> records = CsvReader::Read(wide);
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].values.size(), CsvReader::maxValues);
    EXPECT_EQ(records[0].values.back(), "999");
    EXPECT_EQ(records[1].values, Values{"next"});
    EXPECT_EQ(records[1].line, 3);
}
