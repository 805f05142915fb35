/*
 * Cuts the text into lines first, then walks them with one Cursor that the value readers move
 * forward. Read picks ReadQuoted or ReadPlain by the first character of each value and goes on
 * while they report a comma. A quoted value may pull the cursor onto later lines, so one record
 * can use up several.
 */
#include "content/CsvReader.h"

#include "engine/core/Log.h"

std::vector<std::string_view> CsvReader::SplitLines(std::string_view text) {
    // A break right at the end of the text closes the last line and opens none.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        // CRLF is one break, so "a\r\nb" gives two lines, while "a\n\nb" gives three with an empty
        // one between.
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

CsvReader::ValueEnd CsvReader::ReadQuoted(Cursor& cursor, std::string& value) {
    ++cursor.pos;  // the opening quote
    for (;;) {
        std::string_view line = cursor.Line();
        if (cursor.pos >= line.size()) {
            // The value runs on over the line break, or the text ends inside it.
            if (cursor.lineIndex + 1 >= cursor.lines.size()) {
                // The cursor stays on the last line, so the loop in Read ends after this record.
                cursor.unclosed = true;
                return ValueEnd::EndOfRecord;
            }
            // SplitLines has removed the actual break, so the same one is put back whatever the
            // text used.
            value += "\r\n";
            ++cursor.lineIndex;
            cursor.pos = 0;
            continue;
        }
        char c = line[cursor.pos];
        if (c != '"') {
            value += c;
            ++cursor.pos;
            continue;
        }
        if (cursor.pos + 1 >= line.size()) {
            ++cursor.pos;
            return ValueEnd::EndOfRecord;
        }
        char next = line[cursor.pos + 1];
        // With these cases "a""b" reads as a"b, and "a"b,c" reads as ab,c because the comma is
        // still inside the quotes.
        if (next == '"') {
            value += '"';
            cursor.pos += 2;
        } else if (next == ',') {
            // This may land exactly at the line's end; Read then takes one more, empty value
            // through ReadPlain.
            cursor.pos += 2;
            return ValueEnd::Comma;
        } else {
            ++cursor.pos;  // a stray quote is dropped; the value stays quoted
        }
    }
}

CsvReader::ValueEnd CsvReader::ReadPlain(Cursor& cursor, std::string& value) {
    std::string_view line = cursor.Line();
    std::size_t comma = line.find(',', cursor.pos);
    if (comma == std::string_view::npos) {
        value.assign(line.substr(cursor.pos));
        cursor.pos = line.size();
        return ValueEnd::EndOfRecord;
    }
    value.assign(line.substr(cursor.pos, comma - cursor.pos));
    cursor.pos = comma + 1;
    return ValueEnd::Comma;
}

std::vector<CsvReader::Record> CsvReader::Read(std::string_view text) {
    std::vector<Record> records;
    Cursor cursor{SplitLines(text)};
    for (; cursor.lineIndex < cursor.lines.size(); ++cursor.lineIndex) {
        // The line number is taken before the values are read, since ReadQuoted may advance
        // lineIndex.
        Record record{static_cast<int>(cursor.lineIndex + 1), {}};
        cursor.pos = 0;
        if (!cursor.Line().empty()) {
            ValueEnd end = ValueEnd::Comma;
            while (end == ValueEnd::Comma) {
                std::string value;
                bool quoted = cursor.pos < cursor.Line().size() && cursor.Line()[cursor.pos] == '"';
                end = quoted ? ReadQuoted(cursor, value) : ReadPlain(cursor, value);
                if (cursor.unclosed) {
                    // Every row after it vanished into one cell: say where.
                    Log::Error("CSV: the quoted value that starts on line " + std::to_string(record.line) +
                               " is never closed; it runs to the end of the text");
                    cursor.unclosed = false;
                }
                // Values over the limit are still parsed, so the cursor ends up where the next
                // record starts.
                if (record.values.size() < maxValues) record.values.push_back(std::move(value));
            }
        }
        records.push_back(std::move(record));
    }
    return records;
}
