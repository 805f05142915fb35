/*
 * Splits a byte stream into server-sent events, one character at a time, so chunks may break
 * anywhere. Feed gathers a line, EndLine adds its field to the pending event, and a blank line
 * sends that event out. Once the buffered text passes the limit, Feed refuses further input until
 * Reset.
 */
#include "engine/backend/EventStreamParser.h"

namespace {
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
}

EventStreamParser::EventStreamParser(std::size_t maxEventBytes) : maxEventBytes(maxEventBytes) {}

void EventStreamParser::Reset() {
    line.clear();
    type.clear();
    data.clear();
    hasData = false;
    afterCR = false;
    atStart = true;
    overflowed = false;
}

std::size_t EventStreamParser::Buffered() const { return line.size() + type.size() + data.size(); }

bool EventStreamParser::Feed(std::string_view bytes, std::vector<Event>& events) {
    if (overflowed) return false;
    for (char c : bytes) {
        if (atStart) {
            // A byte order mark may open the stream; it may itself be split.
            line.push_back(c);
            if (byteOrderMark.starts_with(line)) {
                if (line.size() == byteOrderMark.size()) {
                    line.clear();
                    atStart = false;
                }
                continue;
            }
            atStart = false;
            // The bytes held back were no mark, so they go through again as ordinary text; atStart
            // is already false, which ends the recursion after one level.
            std::string started;
            started.swap(line);
            if (!Feed(started, events)) return false;
            continue;
        }
        // The second half of a CR LF pair, even when it opens the next chunk.
        if (c == '\n' && afterCR) {
            afterCR = false;
            continue;
        }
        afterCR = c == '\r';
        if (c == '\r' || c == '\n') {
            EndLine(events);
            continue;
        }
        line.push_back(c);
        if (Buffered() > maxEventBytes) {
            overflowed = true;
            return false;
        }
    }
    return true;
}

void EventStreamParser::EndLine(std::vector<Event>& events) {
    if (line.empty()) {
        // An event without a data line is dropped, type and all, while a bare "data:" line counts
        // and gives empty data.
        if (hasData) {
            if (!data.empty() && data.back() == '\n') data.pop_back();
            events.push_back({type.empty() ? "message" : type, std::move(data)});
        }
        type.clear();
        data.clear();
        hasData = false;
        return;
    }
    if (line.front() != ':') {
        std::string_view field = line;
        std::string_view value;
        if (auto colon = field.find(':'); colon != std::string_view::npos) {
            value = field.substr(colon + 1);
            field = field.substr(0, colon);
            if (value.starts_with(' ')) value.remove_prefix(1);
        }
        if (field == "event") {
            type = value;
        } else if (field == "data") {
            data.append(value);
            // Lines "data: a" and "data: b" join as "a\nb"; the last break is taken off when the
            // event goes out.
            data.push_back('\n');
            hasData = true;
        }
    }
    line.clear();
}
