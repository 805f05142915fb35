/*
 * Feeds hand-written JSON bodies to ConfigAnswer::Parse and checks both outcomes: a state with its
 * entries, or a refusal whose reason lands in the string passed as the second argument. No server
 * or file takes part, so the bodies alone decide each result.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/ConfigAnswer.h"

namespace {

TEST(ConfigAnswer, ReadsTheStateAndEntries) {
    std::string error;
    auto update = ConfigAnswer::Parse(
        R"({"entries": {"Android_Version": "7", "Android_StoreURL": "https://x"}, "state": "UPDATE"})", error);
    ASSERT_TRUE(update) << error;
    EXPECT_EQ(update->state, ConfigAnswer::State::Update);
    EXPECT_EQ(update->entries.at("Android_Version"), "7");
    EXPECT_EQ(update->entries.size(), 2u);

    // Three bodies fold into Empty, one of them an object without any "state". A missing state is
    // therefore accepted, while a state of the wrong type or with an unknown name is refused.
    for (const char* empty : {R"({"state": "EMPTY_CONFIG"})", R"({"state": "NO_TEMPLATE"})", "{}"}) {
        auto answer = ConfigAnswer::Parse(empty, error);
        ASSERT_TRUE(answer) << empty;
        EXPECT_EQ(answer->state, ConfigAnswer::State::Empty);
    }
    auto same = ConfigAnswer::Parse(R"({"state": "NO_CHANGE"})", error);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->state, ConfigAnswer::State::NoChange);
}

TEST(ConfigAnswer, RefusesAnswersOfAnotherShape) {
    struct Case {
        const char* body;
        const char* reason;
    };
    const Case cases[] = {
        {"<html>", "the answer is not a JSON object"},
        {R"({"state": 1})", "\"state\" is not a string"},
        {R"({"state": "LATER"})", "unknown state \"LATER\""},
        {R"({"state": "UPDATE", "entries": []})", "\"entries\" is not an object"},
        {R"({"state": "UPDATE", "entries": {"Android_Version": 7}})", "the entry \"Android_Version\" is not a string"},
    };
    for (const auto& test : cases) {
        // A fresh string for each body, so a reason left by one cannot satisfy the next
        // comparison.
        std::string error;
        EXPECT_FALSE(ConfigAnswer::Parse(test.body, error)) << test.body;
        EXPECT_EQ(error, test.reason);
    }
}

}  // namespace
