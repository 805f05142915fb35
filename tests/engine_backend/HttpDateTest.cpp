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
