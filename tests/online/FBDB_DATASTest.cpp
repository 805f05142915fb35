/*
 * Checks how the catalogue's JSON text becomes a list of entries: members are matched by name,
 * missing ones stay empty, and a document of the wrong shape gives no value but a reason.
 */
#include <gtest/gtest.h>

#include "online/FBDB_DATAS.h"

namespace {

TEST(FBDB_DATAS, MatchesMembersByNameAndIgnoresTheRest) {
    auto document = FBDB_DATAS::FromJson(
        R"({"title": "x", "datas": [{"thumbnail": "a.png", "url": "https://a", "bundleid": "com.a", "extra": 1},
                                    {"url": "https://b"}]})");
    ASSERT_TRUE(document);
    ASSERT_EQ(document->datas.size(), 2u);
    EXPECT_EQ(document->datas[0], (FBDB_DATA{"a.png", "https://a", "com.a"}));
    EXPECT_EQ(document->datas[1], (FBDB_DATA{"", "https://b", ""}));
    // A document without "datas" is an empty catalogue, not an error.
    EXPECT_TRUE(FBDB_DATAS::FromJson("{}")->datas.empty());
}

TEST(FBDB_DATAS, NoTextGivesNoneAndABadDocumentSaysWhy) {
    // Absent text also gives none, but differs from empty text, which is reported below as a bad
    // document.
    EXPECT_FALSE(FBDB_DATAS::FromJson(std::nullopt));
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {"", "the document is not an object"},
        {"[1, 2]", "the document is not an object"},
        {R"({"datas": {"0": 1}})", "\"datas\" is not a list"},
        {R"({"datas": [3]})", "an entry of \"datas\" is not an object"},
        {R"({"datas": [{"url": 5}]})", "\"url\" is not a string"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        std::string why;
        EXPECT_FALSE(FBDB_DATAS::FromJson(std::string(test.text), &why));
        EXPECT_EQ(why, test.why);
    }
}

}  // namespace
