/*
 * Checks that EventStreamParser turns the bytes of an event stream into the same events however
 * the bytes are split between reads. FeedInPieces cuts a text at given offsets and collects the
 * events, and Describe flattens them into one string to compare with a table row. The remaining
 * tests cover what the parser carries from one Feed to the next: a split line ending, the size
 * limit and a half-read event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/EventStreamParser.h"

namespace {

using Event = EventStreamParser::Event;

// Cuts are offsets into the whole stream in ascending order, and the rest goes in one last Feed. A
// cut at 3 in ten bytes gives pieces of 3 and 7; a cut at 0 or at the end gives an empty piece,
// which must be accepted too.
std::vector<Event> FeedInPieces(const std::string& stream, const std::vector<std::size_t>& cuts) {
    EventStreamParser parser;
    std::vector<Event> events;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        EXPECT_TRUE(parser.Feed(std::string_view(stream).substr(from, cut - from), events));
        from = cut;
    }
    EXPECT_TRUE(parser.Feed(std::string_view(stream).substr(from), events));
    return events;
}

// One string shows count, order, types and data at once: "[a|1][b|2]" is two events.
std::string Describe(const std::vector<Event>& events) {
    std::string text;
    for (const auto& event : events) text += "[" + event.type + "|" + event.data + "]";
    return text;
}

struct StreamCase {
    const char* name;
    std::string stream;
    std::string expected;
};

// An event is given out at the blank line after it, and its type is message when none was named.
// In the mixed row, "\n\r" is two endings, the end of the data line and then the blank line, while
// "\r\n" is one.
const std::vector<StreamCase> streamCases = {
    {"LF endings", "event: put\ndata: {\"a\":1}\n\n", "[put|{\"a\":1}]"},
    {"CRLF endings", "event: put\r\ndata: {\"a\":1}\r\n\r\n", "[put|{\"a\":1}]"},
    {"CR endings", "event: put\rdata: {\"a\":1}\r\r", "[put|{\"a\":1}]"},
    {"mixed endings", "event: a\r\ndata: 1\n\revent: b\rdata: 2\r\n\n", "[a|1][b|2]"},
    {"several data lines", "data: one\ndata: two\n\n", "[message|one\ntwo]"},
    {"no space after the colon", "event:patch\ndata:x\n\n", "[patch|x]"},
    {"only one space is removed", "data:  x\n\n", "[message| x]"},
    {"comments and unknown fields", ": hello\nid: 7\nretry: 10\nevent: keep-alive\ndata: null\n\n",
     "[keep-alive|null]"},
    {"no data, no event", "event: put\n\n", ""},
    {"empty data still counts", "data\n\n", "[message|]"},
    {"unfinished event waits", "event: put\ndata: 1\n", ""},
    {"byte order mark",
     "\xEF\xBB\xBF"
     "data: 1\n\n",
     "[message|1]"},
    {"event name resets between events", "event: put\ndata: 1\n\ndata: 2\n\n", "[put|1][message|2]"},
};

TEST(EventStreamParser, EveryWayOfSplittingGivesTheSameEvents) {
    for (const auto& test : streamCases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Describe(FeedInPieces(test.stream, {})), test.expected);
        for (std::size_t cut = 0; cut <= test.stream.size(); ++cut)
            ASSERT_EQ(Describe(FeedInPieces(test.stream, {cut})), test.expected) << "cut at " << cut;
        // One byte per Feed splits each CRLF and the three-byte order mark at every point.
        std::vector<std::size_t> everyByte;
        for (std::size_t cut = 1; cut < test.stream.size(); ++cut) everyByte.push_back(cut);
        EXPECT_EQ(Describe(FeedInPieces(test.stream, everyByte)), test.expected);
    }
}

TEST(EventStreamParser, CrAtTheEndOfOneReadAndLfAtTheStartOfTheNextAreOneEnding) {
    EventStreamParser parser;
    std::vector<Event> events;
    ASSERT_TRUE(parser.Feed("data: 1\r", events));
    ASSERT_TRUE(parser.Feed("\n", events));
    EXPECT_TRUE(events.empty());  // had the LF been a second ending, the event would be out
    // This pair ends an empty line, which finally completes the event.
    ASSERT_TRUE(parser.Feed("\r\n", events));
    EXPECT_EQ(Describe(events), "[message|1]");
}

TEST(EventStreamParser, RefusesAnEventBeyondTheLimitUntilReset) {
    EventStreamParser parser(16);
    std::vector<Event> events;
    // 6 + 32 = 38 bytes exceed the limit of 16. The next Feed is tiny and still fails, so the
    // refusal lasts until Reset.
    EXPECT_FALSE(parser.Feed("data: " + std::string(32, 'x'), events));
    EXPECT_FALSE(parser.Feed("\n\n", events));
    EXPECT_TRUE(events.empty());

    parser.Reset();
    EXPECT_TRUE(parser.Feed("data: ok\n\n", events));
    EXPECT_EQ(Describe(events), "[message|ok]");
}

TEST(EventStreamParser, ResetDropsAHalfReadEvent) {
    EventStreamParser parser;
    std::vector<Event> events;
    ASSERT_TRUE(parser.Feed("event: put\ndata: {\"pa", events));
    parser.Reset();
    // Had the name "put" survived Reset, this event would read "[put|2]".
    ASSERT_TRUE(parser.Feed("data: 2\n\n", events));
    EXPECT_EQ(Describe(events), "[message|2]");
}

}  // namespace
