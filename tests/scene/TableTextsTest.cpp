#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/CSVDatas_Localization.h"
#include "content/LocalizationManager.h"
#include "content/Localization_UIText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/TextRasterizer.h"
#include "engine/time/Random.h"
#include "engine/ui/Text.h"
#include "online/ParentalGate.h"
#include "scene/GameScene.h"
#include "scene/MissionTemplates.h"
#include "scene/MoreAppsItemTemplate.h"
#include "tests/support/GameRun.h"

// Every text of the localization table, in every language, laid out as the
// game draws it in every label that shows it (its box, font size and
// weight), at the canvas's full size and at a 1280x720 window's: no line
// leaves the box, the lines fit its height, and no last line is one word.
namespace {
// Labels whose text the code sets from a key, by the label's name.
struct CodeSetText {
    const char* keyPrefix;
    const char* label;
};
constexpr CodeSetText CodeSet[] = {
    {"UIText_AppQuit", "Text_Message"},
    {"UIText_ExitMission", "Text_Message"},
    {"UIText_VersionUpdate", "Text_Message"},
    {"UIText_Dialog", "Text_Dialog"},
    {"UIText_Ending", "Text_Praise"},
    {"UIText_Gate_Ask", "Text_Question"},
    {"UIText_GrownUps_StartAgainAsk", "Text_Message"},
};
// Keys shown only inside the check's prompt, which is taken from the check itself.
constexpr const char* PromptParts[] = {"UIText_Gate_Number", "UIText_Gate_Sum"};
constexpr int PromptsSeen = 20;

struct Language {
    DeviceLanguage code;
    const char* name;
};
constexpr Language Languages[] = {{23, "Korean"}, {10, "English"}, {20, "Indonesian"}};

class TableTextsTest : public ::testing::Test, protected GameRun {
protected:
    Scene* scene = nullptr;
    std::map<std::string, std::vector<const Text*>> labelsByKey, labelsByName;

    void SetUp() override {
        scene = &StartEngine(10).ActiveScene();
        Log::SetEcho(false);
        BuildGameScene(*scene);
        // The missions and a catalogue entry carry labels of their own.
        scene->Build([&] {
            GameObject& shelf = scene->CreateObject("Templates");
            for (int number = 0; number < 4; ++number) scene->Instantiate(MissionTemplate(number), &shelf);
            scene->Instantiate(MoreAppsItemTemplate(), &shelf);
        });
        for (GameObject* root : scene->Roots())
            for (const Text* label : root->GetComponentsInChildren<Text>(true)) {
                labelsByName[label->Owner().name].push_back(label);
                if (auto* localized = label->Owner().GetComponent<Localization_UIText>();
                    localized && !localized->key.empty())
                    labelsByKey[localized->key].push_back(label);
            }
    }

    // The texts a key stands for in the current language; the check's prompt
    // as the check words it, for questions of many draws.
    std::vector<std::string> Shown(const std::string& key) {
        if (key != "UIText_Gate_Ask") return {LocalizationManager::Instance().Get(key)};
        ParentalGate* gate = scene->FindObjectOfType<ParentalGate>();
        if (!gate) return {};
        std::vector<std::string> prompts;
        for (int draw = 1; draw <= PromptsSeen; ++draw) {
            Random::Seed(static_cast<std::uint32_t>(draw));
            gate->Ask("https://example.com/");
            prompts.push_back(gate->txt_question->GetText());
        }
        gate->Close();
        return prompts;
    }

    std::vector<const Text*> LabelsOf(const std::string& key) {
        std::vector<const Text*> labels = labelsByKey[key];
        for (const CodeSetText& codeSet : CodeSet)
            if (key.rfind(codeSet.keyPrefix, 0) == 0)
                for (const Text* label : labelsByName[codeSet.label]) labels.push_back(label);
        return labels;
    }
};

void ExpectFits(const std::string& text, const Text& label, float scale, const std::string& where) {
    const Vec2 box = label.Transform().RectSize();
    TextRasterizer::Request request;
    request.text = text;
    request.font = label.bold ? TextRasterizer::FontStyle::Bold : TextRasterizer::FontStyle::Regular;
    request.pixelSize = static_cast<int>(std::lround(static_cast<float>(label.fontSize) * scale));
    request.width = static_cast<int>(std::lround(box.x * scale));
    request.height = static_cast<int>(std::lround(box.y * scale));
    const auto layout = TextRasterizer::LayOut(request);
    ASSERT_TRUE(layout) << where;
    for (std::size_t i = 0; i < layout->lines.size(); ++i)
        EXPECT_LE(layout->widths[i], request.width) << where << ": \"" << layout->lines[i] << "\" leaves the box";
    EXPECT_LE(layout->height, request.height) << where << ": " << layout->lines.size() << " lines overflow";
    if (layout->lines.size() > 1) {
        EXPECT_NE(layout->lines.back().find(' '), std::string::npos)
            << where << ": the last line \"" << layout->lines.back() << "\" is one word";
    }
    // No break inside a word group: the words either side of each break are two groups.
    for (std::size_t i = 0; i + 1 < layout->lines.size(); ++i) {
        const std::string& line = layout->lines[i];
        const std::string& next = layout->lines[i + 1];
        const std::string around = line.substr(line.rfind(' ') + 1) + ' ' + next.substr(0, next.find(' '));
        EXPECT_EQ(LineBreaker::WordGroups(around).size(), 2u) << where << ": a break inside \"" << around << "\"";
    }
}
}  // namespace

TEST_F(TableTextsTest, EveryTextFitsEveryLabelThatShowsItWithoutAnOrphanInEveryLanguage) {
    for (const auto& row : CSVDatas_Localization::GetRowList()) {
        // The more-apps button is an icon, its caption kept for a build that shows one.
        if (row->key == "UIText_MoreApps") continue;
        if (std::any_of(std::begin(PromptParts), std::end(PromptParts),
                        [&](const char* part) { return row->key.rfind(part, 0) == 0; }))
            continue;
        const std::vector<const Text*> labels = LabelsOf(row->key);
        EXPECT_FALSE(labels.empty()) << row->key << " is shown nowhere this test knows of";
        for (const Language& language : Languages) {
            LocalizationManager::Instance().SetCurLanguage(language.code);
            for (const std::string& text : Shown(row->key))
                for (const Text* label : labels)
                    for (float scale : {1.0f, 2.0f / 3.0f})
                        ExpectFits(text, *label, scale,
                                   row->key + " in " + language.name + " on " + label->Owner().Path() + " at " +
                                       std::to_string(scale));
        }
    }
}
