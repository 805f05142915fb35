#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
using nlohmann::json;

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        EventSystem::Install(scene);
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.Transform().pivot = {0, 0};
        canvas.Transform().size = {1920, 1080};
        GameObject& button = scene.CreateObject("Button_Go", &canvas);
        button.Transform().localPosition = {500, 500};
        button.Transform().size = {200, 120};
        button.AddComponent<Image>();
        button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        GameObject& label = scene.CreateObject("Label", &button);
        label.AddComponent<Text>().SetText("Go");
        label.GetComponent<Text>()->raycastTarget = false;

        blocker = &scene.CreateObject("Blocker", &canvas);
        blocker->Transform().localPosition = {960, 540};
        blocker->Transform().size = {1920, 1080};
        blocker->AddComponent<Image>().color.a = 0;
        blocker->SetActive(false);
    }

    std::vector<json> Run(const std::string& script, int expectedStatus = 0) {
        ScriptRunner runner(scene);
        std::istringstream in(script);
        std::ostringstream out;
        EXPECT_EQ(runner.Run(in, out), expectedStatus);
        std::vector<json> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(json::parse(line));
        return lines;
    }

    Scene scene;
    GameObject* blocker;
    int clicks = 0;
};
}  // namespace

TEST_F(ScriptRunnerTest, TapsThroughHitTestingAndReadsState) {
    auto lines = Run("# a comment\n\ntap Button_Go\nstate Canvas/Button_Go/Label\nwait 0.5\nquit\nwait 10\n");
    ASSERT_EQ(lines.size(), 4u) << "nothing runs after quit";
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lines[0]["hit"], "Canvas/Button_Go");
    EXPECT_EQ(lines[1]["text"], "Go");
    EXPECT_EQ(lines[1]["line"], 4);
    EXPECT_EQ(lines[1]["position"], json::array({500.0, 500.0}));
    EXPECT_NEAR(lines[2]["time"].get<double>(), 2 / 60.0 + 0.5, 1e-9);
}

TEST_F(ScriptRunnerTest, ABlockedPressStaysBlocked) {
    blocker->SetActive(true);
    auto lines = Run("tap Button_Go\nstate Blocker\n");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(lines[0]["hit"], "Canvas/Blocker");

    blocker->AddComponent<CanvasGroup>().blocksRaycasts = false;
    Run("tap Button_Go\n");
    EXPECT_EQ(clicks, 1) << "a group that lets presses through";
}

TEST_F(ScriptRunnerTest, StateReportsInactiveObjectsButTapNeedsAnActiveOne) {
    auto lines = Run("state Blocker\ntap Blocker\n", 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["active"], false);
    EXPECT_EQ(lines[1]["ok"], false);
    EXPECT_EQ(lines[1]["line"], 2);
}

TEST_F(ScriptRunnerTest, BadLinesNameTheirLineAndStopTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "unknown command"},     {"wait", "usage: wait SECONDS"}, {"wait soon", "must be a number"},
        {"wait -1", "must not be negative"}, {"frames 1.5", "whole number"}, {"tap-at 1", "usage: tap-at X Y"},
        {"tap Nowhere", "no active object"}, {"find", "usage: find CLASS"},
    };
    for (auto [script, message] : cases) {
        auto lines = Run(std::string("frames 1\n") + script + "\nframes 1\n", 1);
        ASSERT_EQ(lines.size(), 2u) << script;
        EXPECT_EQ(lines[1]["ok"], false) << script;
        EXPECT_EQ(lines[1]["line"], 2) << script;
        EXPECT_NE(lines[1]["error"].get<std::string>().find(message), std::string::npos) << script;
    }
}

TEST_F(ScriptRunnerTest, FindListsActiveObjectsCarryingAClass) {
    auto lines = Run("find Image\nfind Nothing\n");
    EXPECT_EQ(lines[0]["objects"], json::array({"Canvas/Button_Go"}));
    EXPECT_EQ(lines[1]["objects"], json::array());
}
