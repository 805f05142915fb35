/*
 * Checks, with tables of input and expected result, how date text and a retry delay sent by a
 * server are parsed. Each row runs under SCOPED_TRACE, so a failure names the text that caused it.
 * The current time is passed in as a fixed value, so no result depends on when the tests run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/backend/HttpDate.h"

TEST(HttpDateTest, ReadsTheThreeFormsHttpAllowsAndNothingElse) {
    constexpr std::time_t november6 = 784111777;  // Sun, 06 Nov 1994 08:49:37 GMT
    const struct {
        const char* text;
        std::optional<std::time_t> date;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", november6},
        {"Sunday, 06-Nov-94 08:49:37 GMT", november6},
        {"Sun Nov  6 08:49:37 1994", november6},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Sun, 06 Nov 1994 08:49:37", std::nullopt},        // no zone
        {"Sun, 06 Nov 1994 08:49:37 GMT x", std::nullopt},  // trailing text
        {"Sun, 32 Nov 1994 08:49:37 GMT", std::nullopt},
        {"06 Nov 1994", std::nullopt},
        {"", std::nullopt},
        {"120", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseHttpDate(c.text), c.date);
    }
}

// A readable value is clamped to between 0 and 604800 seconds, which is seven days; an unreadable
// or negative one gives the 60 second fallback. A date is measured from `now`: 12:02:00 against
// 12:00:00 gives 120 s, and 1970 gives 0, not a negative delay.
TEST(HttpDateTest, RetryAfterStaysWithinItsBoundsWhateverTheServerSays) {
    using namespace std::chrono_literals;
    // Fri, 25 Dec 2026 12:00:00 GMT
    const auto now = std::chrono::system_clock::time_point(1798200000s);
    struct Case {
        const char* value;
        std::chrono::seconds delay;
    };
    const Case cases[] = {
        {"120", 120s},
        {"0", 0s},
        {"99999999999", 604800s},
        {"999999999999999999999999", 604800s},
        {"-5", 60s},
        {"soon", 60s},
        {"", 60s},
        {"Fri, 25 Dec 2026 12:02:00 GMT", 120s},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0s},
        {"Sat, 01 Jan 2300 00:00:00 GMT", 604800s},
        {"Fri, 31 Dec 9999 23:59:59 GMT", 604800s},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        EXPECT_EQ(RetryAfterDelay(test.value, now, 60s, 604800s), test.delay);
    }
}
