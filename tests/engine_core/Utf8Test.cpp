/*
 * Runs a table of texts through the UTF-8 check and the repair, comparing the position of the
 * first bad byte and the repaired text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Utf8.h"

TEST(Utf8Test, FindsTheFirstInvalidByteAndReplacesEachOne) {
    // U+FFFD, the replacement character, as its three UTF-8 bytes.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string text;
        // Byte offset, not a character index; nullopt when the whole text is valid.
        std::optional<std::size_t> firstInvalid;
        std::string repaired;
    };
    // A broken sequence costs one replacement per bad byte, not one per sequence: the two bytes
    // cut off after "ab" become two. In "a\xc3(" the bracket survives, because only the lead byte
    // is bad.
    const Case cases[] = {
        {"ascii and hangul", "Go 가나 \xF0\x9F\x98\x80", std::nullopt, "Go 가나 \xF0\x9F\x98\x80"},
        {"empty", "", std::nullopt, ""},
        {"stray bytes", "\xff\xfe", 0, fffd + fffd},
        {"lead without its follower", "a\xc3(", 1, "a" + fffd + "("},
        {"cut at the end", "ab\xe2\x82", 2, "ab" + fffd + fffd},
        {"overlong slash", "\xc0\xaf", 0, fffd + fffd},
        {"overlong three bytes", "\xe0\x80\xaf", 0, fffd + fffd + fffd},
        {"surrogate", "\xed\xa0\x80", 0, fffd + fffd + fffd},
        {"above U+10FFFF", "\xf4\x90\x80\x80", 0, fffd + fffd + fffd + fffd},
        {"highest code point", "\xf4\x8f\xbf\xbf", std::nullopt, "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::FirstInvalid(c.text), c.firstInvalid);
        EXPECT_EQ(Utf8::Repaired(c.text), c.repaired);
        EXPECT_TRUE(Utf8::IsValid(Utf8::Repaired(c.text)));
    }
}
