/*
 * Checks the colour given to each letter and the component that puts it on a label. The first two
 * tests ask the colour table directly, with the table present and with it out of reach. The last
 * one changes a label's text and steps a frame before each look at its tint.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Text.h"
#include "scene/LetterColours.h"
#include "scene/LetterTint.h"

namespace {
// Gives the colour an ordering, which std::set needs, and leaves alpha out of the comparison.
std::tuple<float, float, float> Rgb(Color c) { return {c.r, c.g, c.b}; }

class LetterTintTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override {
        // Stops the echo but not the record: the test without a table still reads Log::Lines().
        Log::SetEcho(false);
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    }
};
}  // namespace

TEST_F(LetterTintTest, EveryLetterHasAColourOfItsOwnInBothCases) {
    std::set<std::tuple<float, float, float>> colours;
    Color ink = LetterColours::Of("");
    for (char c = 'a'; c <= 'z'; ++c) {
        Color lower = LetterColours::Of(std::string(1, c));
        // Shifts the letter into the capitals: 'g' is 103, and 103 - 97 + 65 = 71 is 'G'.
        EXPECT_EQ(lower, LetterColours::Of(std::string(1, static_cast<char>(c - 'a' + 'A')))) << c;
        EXPECT_NE(lower, ink) << c;
        colours.insert(Rgb(lower));
    }
    // The set drops duplicates, so 26 entries mean that no two letters share a colour.
    EXPECT_EQ(colours.size(), 26u);
    EXPECT_EQ(LetterColours::Of("7"), ink);
    EXPECT_EQ(LetterColours::Of("ab"), ink);
}

TEST_F(LetterTintTest, WithoutItsTableARunDrawsEveryLetterInInkAndSaysSo) {
    // The root must move before the first lookup of this test, while the table has yet to be asked
    // for.
    Resources::SetRoot(std::filesystem::temp_directory_path());
    EXPECT_EQ(LetterColours::Of("a"), LetterColours::Of(""));
    EXPECT_EQ(LetterColours::Of("z"), LetterColours::Of(""));
    // Four lookups leave one line in the log: the missing table is reported once, not per letter.
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].text.find("letter-colours"), std::string::npos);
}

TEST_F(LetterTintTest, TheLabelTakesTheColourOfWhateverLetterItShows) {
    Scene& scene = engine.ActiveScene();
    Text* label = nullptr;
    scene.Build([&] {
        GameObject& object = scene.CreateObject("Text_Value");
        label = &object.AddComponent<Text>();
        object.AddComponent<LetterTint>();
    });
    label->SetText("g");
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(label->Tint(), LetterColours::Of("g"));
    label->SetText("Q");
    label->color.a = 0.3f;  // a faint hint keeps its own alpha
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(label->Tint(), LetterColours::Of("q"));
    EXPECT_FLOAT_EQ(label->DrawColor().a, 0.3f);
    label->SetText("");
    scene.Frame(Clock::DefaultStep);
    EXPECT_EQ(label->Tint(), LetterColours::Of(""));
}
