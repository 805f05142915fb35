#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Splits comma-separated text into records of string cells, the way the
// localization table is written: lines end at LF, CR or CRLF; a value that
// starts with a double quote may hold commas, doubled quotes and line breaks
// (which come out as CRLF); everything else is taken verbatim. A quoted
// value never closed takes the rest of the text, with an error line.
class CsvReader {
public:
    struct Record {
        int line = 0;  // 1-based line the record starts on
        std::vector<std::string> values;
    };

    static constexpr std::size_t maxValues = 1000;  // further values of a record are dropped

    static std::vector<Record> Read(std::string_view text);

private:
    enum class ValueEnd { Comma, EndOfRecord };

    struct Cursor {
        std::vector<std::string_view> lines;
        std::size_t lineIndex = 0;
        std::size_t pos = 0;
        bool unclosed = false;  // a quoted value ran to the end of the text
        std::string_view Line() const { return lines[lineIndex]; }
    };

    static std::vector<std::string_view> SplitLines(std::string_view text);
    static ValueEnd ReadQuoted(Cursor& cursor, std::string& value);
    static ValueEnd ReadPlain(Cursor& cursor, std::string& value);
};
