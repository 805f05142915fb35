#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Turns the bytes of a text/event-stream into events, however the bytes are
// split across reads. Lines may end in CR, LF or CRLF (a CR at the end of one
// read and the LF at the start of the next count as one ending). Fields
// other than "event" and "data" are ignored, as are comment lines (":").
class EventStreamParser {
public:
    struct Event {
        std::string type;  // "message" when the event names none
        std::string data;  // data lines joined by "\n"
    };

    // A server that never ends a line or an event must not fill the memory.
    static constexpr std::size_t defaultMaxEventBytes = 8u * 1024 * 1024;
    explicit EventStreamParser(std::size_t maxEventBytes = defaultMaxEventBytes);

    // Appends the events completed by these bytes to `events`. False once
    // an event or a line has grown beyond the limit; the stream is then
    // unusable until Reset.
    bool Feed(std::string_view bytes, std::vector<Event>& events);

    // Forgets everything, for a new connection.
    void Reset();

private:
    void EndLine(std::vector<Event>& events);
    std::size_t Buffered() const;

    std::size_t maxEventBytes;
    std::string line;
    std::string type;
    std::string data;
    bool hasData = false;
    bool afterCR = false;
    bool atStart = true;
    bool overflowed = false;
};
