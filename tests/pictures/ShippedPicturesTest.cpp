#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/CSVDatas_Localization.h"
#include "content/SaveConstData.h"
#include "engine/core/Log.h"
#include "engine/render/PictureAsset.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/skeleton/SkeletonData.h"

// The pictures the quizzes, the lobby and the dialogs ask for by name are in
// the shipped atlases: a missing one would leave an empty image in the game.
namespace {
std::vector<std::string> Names(std::span<const std::string_view> table) { return {table.begin(), table.end()}; }

std::vector<std::string> Numerals() {
    std::vector<std::string> names;
    for (int n = 1; n <= 10; ++n) names.push_back(std::to_string(n));
    return names;
}

struct AtlasCase {
    std::string atlas;
    std::vector<std::string> names;
};

std::vector<AtlasCase> Atlases() {
    return {
        {"Atlas/Letters_Upper", Names(SaveConstData::Uppercase)},
        {"Atlas/Letters_Lower", Names(SaveConstData::Lowercase)},
        {"Atlas/Numerals", Numerals()},
        {"Atlas/Words", Names(SaveConstData::Words)},
        {"Atlas/Quiz",
         {"board", "blank", "block", "block_glow", "mark_right", "mark_wrong", "character_shadow", "trail_dot",
          "trail_star", "touch_star", "touch_ring", "bubble_start", "bubble_praise", "button_next"}},
        {"Atlas/Lobby",
         {"cloud_0", "cloud_1", "cloud_2", "bird_0", "bird_1", "bird_2", "bird_3", "balloon", "mission_0", "mission_1",
          "mission_2", "mission_3"}},
        {"Atlas/Dialogs",
         {"card", "button_yes", "button_no", "button_ok", "toggle_on", "toggle_off", "dropdown", "dropdown_list",
          "dropdown_arrow", "close"}},
    };
}

class ShippedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Resources::ClearCache();
    }
};
}  // namespace

TEST_F(ShippedPicturesTest, EveryAtlasHoldsEveryNameTheGameAsksFor) {
    for (const AtlasCase& test : Atlases()) {
        auto atlas = Resources::Load<SpriteAtlas>(test.atlas);
        ASSERT_TRUE(atlas) << test.atlas;
        for (const std::string& name : test.names) {
            auto sprite = atlas->GetSprite(name);
            EXPECT_TRUE(sprite && sprite->Width() > 0 && sprite->Height() > 0) << test.atlas << " lacks " << name;
        }
    }
}

// Backgrounds 0..3 go with the missions, 1 is also the lobby's; each fills the canvas.
TEST_F(ShippedPicturesTest, EveryBackgroundFillsTheCanvas) {
    for (int number = 0; number <= 4; ++number) {
        const std::string path = "Backgrounds/Background_" + std::to_string(number);
        auto picture = Resources::Load<PictureAsset>(path);
        ASSERT_TRUE(picture && picture->sprite) << path;
        EXPECT_EQ(picture->sprite->Width(), 1920) << path;
        EXPECT_EQ(picture->sprite->Height(), 1080) << path;
    }
}

// Upper and lower case stand on one baseline only while every letter
// picture has the same height.
TEST_F(ShippedPicturesTest, LettersOfBothCasesShareOneHeight) {
    auto upper = Resources::Load<SpriteAtlas>("Atlas/Letters_Upper");
    auto lower = Resources::Load<SpriteAtlas>("Atlas/Letters_Lower");
    ASSERT_TRUE(upper && lower);
    const int height = upper->GetSprite("A")->Height();
    for (const auto& [atlas, letters] :
         {std::pair{upper, SaveConstData::Uppercase}, std::pair{lower, SaveConstData::Lowercase}})
        for (std::string_view letter : letters)
            EXPECT_EQ(atlas->GetSprite(std::string(letter))->Height(), height) << letter;
}

TEST_F(ShippedPicturesTest, LetterColoursGiveEveryLetterOneColour) {
    auto file = Resources::Load<TextAsset>("Datas/letter-colours");
    ASSERT_TRUE(file);
    nlohmann::json colours = nlohmann::json::parse(file->text, nullptr, false);
    ASSERT_TRUE(colours.is_object());
    EXPECT_EQ(colours.size(), 26u);
    const std::regex hex("#[0-9A-F]{6}");
    for (std::string_view letter : SaveConstData::Lowercase) {
        const std::string key(letter);
        ASSERT_TRUE(colours.contains(key) && colours[key].is_string()) << key;
        EXPECT_TRUE(std::regex_match(colours[key].get<std::string>(), hex)) << key << " " << colours[key];
    }
}

// The figures and the data files the game loads by path are shipped, and
// reading them all writes no failed-load line.
TEST_F(ShippedPicturesTest, EveryFigureAndDataFileTheGameAsksForLoads) {
    Log::SetEcho(false);
    Log::Clear();
    for (const char* figure : {"Figures/PIMO", "Figures/NUVA", "Figures/KOBI", "Figures/DALU", "Figures/Launcher/PIMO",
                               "Figures/Launcher/NUVA", "Figures/Launcher/KOBI", "Figures/Launcher/DALU",
                               "Figures/Intro", "Figures/dust_effect"})
        EXPECT_TRUE(Resources::Load<SkeletonData>(figure)) << figure;
    for (const char* text : {CSVDatas_Localization::resourcePath, "Datas/letter-colours"})
        EXPECT_TRUE(Resources::Load<TextAsset>(text)) << text;
    for (const auto& line : Log::Lines()) ADD_FAILURE() << line.text;
}

namespace {
// The names of the attachments an animation shows on any slot.
std::set<std::string> Shown(const SkeletonData& data, const std::string& animation) {
    std::set<std::string> shown;
    for (const SkeletalAnimation& clip : data.animations) {
        if (clip.name != animation) continue;
        for (const auto& timeline : clip.timelines) {
            if (timeline.property != SkeletalAnimation::Property::Attachment) continue;
            for (const auto& key : timeline.keys)
                for (const auto& [name, attachment] : data.attachments[static_cast<std::size_t>(timeline.target)])
                    if (attachment == key.attachment) shown.insert(name);
        }
    }
    return shown;
}
}  // namespace

// The launcher's greeting plays under the name "sad" the launcher asks for,
// in a figure of its own: a smile and no worried brows. The quiz figure's
// "sad" stays the gentle sad face of a wrong answer.
TEST_F(ShippedPicturesTest, TheLauncherGreetsWithASmileWhileAWrongAnswerStillLooksSad) {
    for (const char* character : {"PIMO", "NUVA", "KOBI", "DALU"}) {
        SCOPED_TRACE(character);
        auto greeting = Resources::Load<SkeletonData>(std::string("Figures/Launcher/") + character);
        auto quiz = Resources::Load<SkeletonData>(std::string("Figures/") + character);
        ASSERT_TRUE(greeting && quiz);
        const std::set<std::string> greets = Shown(*greeting, "sad"), comforts = Shown(*quiz, "sad");
        EXPECT_FALSE(greets.empty()) << "the launcher figure has no \"sad\" of its own";
        EXPECT_FALSE(greets.contains("sad")) << "worried brows in the greeting";
        EXPECT_FALSE(greets.contains("frown")) << "a frown in the greeting";
        EXPECT_TRUE(comforts.contains("sad")) << "the wrong answer's face lost its brows";
    }
}
