/*
 * Runs automation scripts against a small scene and checks the JSON line printed for each command.
 * The fixture builds a canvas with one button and a hidden blocker that can cover it; its Run
 * helper feeds a script to a new runner and parses what comes out. Taps and drags go through real
 * hit testing, so the tests look at the reply and at what happened in the scene. Times are sums of
 * fixed clock steps, which is why they can be compared almost exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/time/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/support/ScreenRect.h"

namespace {
using nlohmann::json;

// Quits the game after a while and hears the quit notification.
struct Quitter : Component {
    // A count rather than a flag, so that a notification delivered twice would show.
    int heardQuit = 0;
    void Start() override {
        Invoke("Quit", 1.0f, [] { Application::Quit(); });
    }
    void OnApplicationQuit() override { ++heardQuit; }
};

// Keeps one of everything `counts` reports going until it is destroyed.
struct Busy : Component {
    void Start() override {
        // Far longer than the test's script runs, so the call is still pending whenever the counts
        // are taken; the same goes for the 100 s tween below.
        Invoke("Later", 100.0f, [] {});
        StartRoutine(Idle());
        Transform().ScaleTo(2.0f, 100.0f);
        AudioSource& music = Owner().AddComponent<AudioSource>();
        music.clip = AudioClip::MakeSilent("music", 1.0f);
        music.loop = true;
        music.Play();
        // The looping clip keeps its voice, while this one lasts 0.5 s and has ended after the
        // test's wait of 0.6 s.
        music.PlayOneShot(AudioClip::MakeSilent("pop", 0.5f));
    }
    static Routine Idle() {
        // Never returns by itself, so the routine leaves the counts only when its owner is
        // destroyed.
        for (;;) co_await NextFrame();
    }
};

class ScriptRunnerTest : public ::testing::Test {
protected:
    ScriptRunnerTest() {
        EventSystem::Install(scene);
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.Transform().Stretch();
        GameObject& button = scene.CreateObject("Button_Go", &canvas);
        PlaceFromTopLeft(button.Transform(), {500, 500});
        button.Transform().size = {200, 120};
        button.AddComponent<Image>();
        {
            Button& go = button.AddComponent<Button>();
            go.onClick.AddListener(&go, [this] { ++clicks; });
        }
        GameObject& label = scene.CreateObject("Label", &button);
        label.AddComponent<Text>().SetText("Go");
        // The label lies over the button and would otherwise be what the press hits; this way the
        // reply names the button.
        label.GetComponent<Text>()->raycastTarget = false;

        // Made after the button, so it lies above it, and large enough to cover the whole 1920 by
        // 1080 screen. Its image is fully transparent but still catches presses. It starts
        // inactive, and a test that wants it in the way switches it on.
        blocker = &scene.CreateObject("Blocker", &canvas);
        PlaceFromTopLeft(blocker->Transform(), {960, 540});
        blocker->Transform().size = {1920, 1080};
        blocker->AddComponent<Image>().color.a = 0;
        blocker->SetActive(false);
    }

    // Each call makes a new runner, so line numbers start again at 1, but the scene, its clock and
    // the click count carry on from the call before. Status 0 means the script went through, 1
    // that a line failed. Output that is not one JSON value per line makes the parse throw and
    // fails the test.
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

    Engine engine;  // `quit` quits this run's application
    // Must stay below `engine`: members are initialised in the order they are declared, and this
    // reference comes from the engine.
    Scene& scene = engine.ActiveScene();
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
    // Two frames for the tap plus the wait; `state` takes no time.
    EXPECT_NEAR(lines[2]["time"].get<double>(), 2 * Clock::DefaultStep + 0.5, 1e-9);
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

TEST_F(ScriptRunnerTest, ATapNamesWhatItHitEvenWhenThePressDestroysIt) {
    Button* go = scene.Find("Button_Go")->GetComponent<Button>();
    // The click destroys the button in the middle of the tap, so the reply cannot depend on the
    // object still being there afterwards.
    go->onClick.AddListener(go, [go] { Destroy(go->Owner()); });
    auto lines = Run("tap Button_Go\n");
    EXPECT_EQ(lines[0]["hit"], "Canvas/Button_Go");
    EXPECT_EQ(scene.Find("Button_Go"), nullptr);
}

TEST_F(ScriptRunnerTest, StateReportsInactiveObjectsButTapNeedsAnActiveOne) {
    // The first line succeeds and the second fails, hence two replies and a status of 1.
    auto lines = Run("state Blocker\ntap Blocker\n", 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["active"], false);
    EXPECT_EQ(lines[1]["ok"], false);
    EXPECT_EQ(lines[1]["line"], 2);
}

TEST_F(ScriptRunnerTest, BadLinesNameTheirLineAndStopTheRun) {
    // Each pair is a faulty line and a part of the error it must give. 86400.5 shows that the
    // limit is not applied to a rounded value. Among the bytes, 0xC3 opens a two-byte sequence
    // that 0x28 cannot continue, and it is byte 5 because "tap " takes the first four; 0xED 0xA0
    // 0x80 would encode a surrogate, which UTF-8 forbids.
    const std::pair<const char*, const char*> cases[] = {
        {"jump", "unknown command"},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "must be a finite number"},
        {"wait -1", "must not be negative"},
        {"frames 1.5", "whole number"},
        {"tap-at 1", "usage: tap-at X Y"},
        {"tap Nowhere", "no active object"},
        {"find", "usage: find CLASS"},
        // Values that would never finish, or mean nothing.
        {"wait nan", "finite number"},
        {"wait inf", "finite number"},
        {"wait 1e308", "at most 86400"},
        {"wait 1000000", "at most 86400"},
        {"wait 86400.5", "at most 86400"},
        {"frames -1", "must not be negative"},
        {"frames 99999999999", "at most 5184000"},
        {"frames 1e300", "at most 5184000"},
        {"frames nan", "finite number"},
        {"tap-at nan nan", "finite number"},
        {"tap-at inf -inf", "finite number"},
        {"tap-at 1e300 5", "within"},
        // Lines that are not UTF-8.
        {"\xff\xfe", "not valid UTF-8 (byte 1)"},
        {"tap \xc3\x28", "not valid UTF-8 (byte 5)"},
        {"state Label\xed\xa0\x80", "not valid UTF-8"},
    };
    for (auto [script, message] : cases) {
        auto lines = Run(std::string("frames 1\n") + script + "\nframes 1\n", 1);
        ASSERT_EQ(lines.size(), 2u) << script;
        EXPECT_EQ(lines[1]["ok"], false) << script;
        EXPECT_EQ(lines[1]["line"], 2) << script;
        EXPECT_NE(lines[1]["error"].get<std::string>().find(message), std::string::npos) << script;
    }
}

TEST_F(ScriptRunnerTest, TextThatIsNotUtf8IsReportedWithReplacementCharacters) {
    Text& label = *scene.Find("Canvas/Button_Go/Label")->GetComponent<Text>();
    label.text = "Go\xff";  // set around SetText, as a stray byte from content would be
    auto lines = Run("state Label\n");
    ASSERT_EQ(lines.size(), 1u);
    // EF BF BD is U+FFFD, the replacement character; without it the stray byte could not be
    // written as valid JSON text.
    EXPECT_EQ(lines[0]["text"], "Go\xEF\xBF\xBD");

    // SetText replaces at once, so GetText already gives the repaired string. Only the bad 0xC3 is
    // exchanged; 0x28 is a plain "(" and stays.
    label.SetText("\xc3\x28!");
    EXPECT_EQ(label.GetText(), "\xEF\xBF\xBD(!");
}

TEST_F(ScriptRunnerTest, AScriptThatCannotBeReadFails) {
    // Reads like a folder opened as a file: the first read fails.
    struct Unreadable : std::streambuf {
        // Formatted and line reads on an istream catch what the buffer throws and set badbit, so
        // the runner meets a failed stream, not an exception. It must tell that apart from an
        // empty script, which would also yield no lines.
        int_type underflow() override { throw std::runtime_error("Is a directory"); }
    } unreadable;
    std::istream in(&unreadable);
    std::ostringstream out;
    ScriptRunner runner(scene);
    EXPECT_EQ(runner.Run(in, out), 1);
    json line = json::parse(out.str());
    EXPECT_EQ(line["ok"], false);
    EXPECT_EQ(line["error"], "the script could not be read");
}

TEST_F(ScriptRunnerTest, FindListsActiveObjectsCarryingAClass) {
    // The blocker carries an Image too but is inactive, so it is left out. A class that nothing
    // carries gives an empty list and no error.
    auto lines = Run("find Image\nfind Nothing\n");
    EXPECT_EQ(lines[0]["objects"], json::array({"Canvas/Button_Go"}));
    EXPECT_EQ(lines[1]["objects"], json::array());
}

TEST_F(ScriptRunnerTest, RegisteredCommandsJoinEveryRunnerMadeAfterwards) {
    // What is registered is a factory: it is handed the scene to drive and returns the command
    // bound to it. The command keeps a reference, so it must not be called once that scene is
    // gone.
    ScriptCommands::Register("roots", [](Scene& driven) -> ScriptRunner::Command {
        return [&driven](const std::vector<std::string>& arguments) {
            if (!arguments.empty()) throw ScriptError("usage: roots");
            return json{{"count", driven.Roots().size()}};
        };
    });
    auto lines = Run("wait 0.25\nroots\nroots now\n", 1);
    ASSERT_EQ(lines.size(), 3u);
    // The whole object is compared, so the runner must add exactly command, line, ok and time to
    // the count that the command returned. No frame follows the reply, so the scene's clock still
    // shows the same time.
    EXPECT_EQ(lines[1], (json{{"command", "roots"},
                              {"count", scene.Roots().size()},
                              {"line", 2},
                              {"ok", true},
                              {"time", scene.clock.Time()}}));
    EXPECT_EQ(lines[2]["error"], "usage: roots");
}

TEST_F(ScriptRunnerTest, StateFindsByNameOrPathAndReadsAnyControl) {
    GameObject& language = ScreenRect(scene, "Dropdown_Language", {100, 900}, {300, 80}, scene.Find("Canvas"));
    language.AddComponent<Image>();
    Dropdown& dropdown = language.AddComponent<Dropdown>();
    struct Case {
        const char* line;
        bool ok, interactable;
    };
    const Case cases[] = {
        {"state Dropdown_Language", true, true},
        {"state Canvas/Dropdown_Language", true, true},
        {"state Canvas/Nothing", false, false},
    };
    for (const Case& c : cases) {
        auto lines = Run(std::string(c.line) + "\n", c.ok ? 0 : 1);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0]["ok"], c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(lines[0]["interactable"], c.interactable) << c.line;
        }
    }
    // Changed between two runs to show that `state` reads the control as it is now.
    dropdown.interactable = false;
    EXPECT_EQ(Run("state Dropdown_Language\n")[0]["interactable"], false) << "a dropdown is a control too";
    auto reply = Run("state Dropdown_Language\n")[0];
    EXPECT_EQ(reply["position"], json::array({100.0, 900.0})) << "its top-left pivot, in screen pixels";
    EXPECT_EQ(reply["localPosition"], json::array({100.0, -900.0})) << "y-up from the canvas's top-left corner";
}

TEST_F(ScriptRunnerTest, WhenTheGameQuitsTheComponentsHearItAndTheRunEnds) {
    Quitter& quitter = scene.CreateObject("Quitter").AddComponent<Quitter>();
    // The wait would last 5 s, but the component quits the game in the middle of it; that one
    // reply carries the quit, and the tap is never reached.
    auto lines = Run("wait 5\ntap Button_Go\n");
    ASSERT_EQ(lines.size(), 1u) << "nothing runs after the game quit";
    EXPECT_EQ(lines[0]["quit"], true);
    // Started in the first frame, quit a second later, and not a frame more.
    EXPECT_NEAR(lines[0]["time"].get<double>(), Clock::DefaultStep + 1.0, 1e-9);
    EXPECT_EQ(quitter.heardQuit, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, QuitEndsTheRunAsTheGameQuittingDoes) {
    Quitter& quitter = scene.CreateObject("Quitter").AddComponent<Quitter>();
    // No second passes in this script, so the one notification comes from the command and not from
    // the component's own timer.
    auto lines = Run("quit\nwait 1\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["quit"], true);
    EXPECT_EQ(quitter.heardQuit, 1);
}

TEST_F(ScriptRunnerTest, OpenedListsTheAddressesTheGameAskedToOpen) {
    Application::SetHeadless(true);
    auto lines = Run("opened\n");
    EXPECT_EQ(lines[0]["addresses"], json::array());
    // Opened between two runs: the list outlives the first runner, and the next one reports it in
    // the order of the calls.
    Application::OpenURL("https://example.com/store");
    Application::OpenURL("market://details?id=com.example");
    lines = Run("opened\nopened now\n", 1);
    EXPECT_EQ(lines[0]["addresses"], json::array({"https://example.com/store", "market://details?id=com.example"}));
    EXPECT_EQ(lines[1]["error"], "usage: opened");
}

TEST_F(ScriptRunnerTest, CountsReportWhatIsAliveAndDropWhenItsOwnerGoes) {
    // The fixture's own objects are counted as well, so everything below is measured against this
    // starting point.
    const json before = Run("counts\n")[0];
    GameObject& busy = scene.CreateObject("Busy");
    busy.AddComponent<Busy>();
    // One frame lets Start run before the first count. The replies at 1 and 3 are the counts; 0
    // and 2 belong to the commands that step time.
    auto during = Run("frames 1\ncounts\nwait 0.6\ncounts\n");
    EXPECT_EQ(during[1]["objects"], before["objects"].get<int>() + 1);
    EXPECT_EQ(during[1]["components"], before["components"].get<int>() + 2);  // Busy and its source
    for (const char* kind : {"timedCalls", "tweens", "routines"})
        EXPECT_EQ(during[1][kind], before[kind].get<int>() + 1) << kind;
    EXPECT_EQ(during[1]["voices"], before["voices"].get<int>() + 2) << "the looping clip and the one-shot";
    EXPECT_EQ(during[3]["voices"], before["voices"].get<int>() + 1) << "the one-shot ended";

    Destroy(busy);
    // All six kinds must be back at the starting point a frame after the destroy, although the
    // timed call, the tween and the looping clip had not finished by themselves.
    auto after = Run("frames 1\ncounts\n")[1];
    for (const char* kind : {"objects", "components", "timedCalls", "tweens", "routines", "voices"})
        EXPECT_EQ(after[kind], before[kind]) << kind;
}

TEST_F(ScriptRunnerTest, TheFrameHookSeesEveryFrameSteppedAndCanFailTheCommand) {
    // Uses a runner of its own because the hook has to be set on it before the script runs, which
    // the Run helper gives no chance to do.
    ScriptRunner runner(scene);
    std::vector<double> seen;
    runner.SetFrameHook([&] { seen.push_back(scene.clock.Time()); });
    std::istringstream in("frames 2\ntap Button_Go\nwait 0.05\n");
    std::ostringstream out;
    ASSERT_EQ(runner.Run(in, out), 0) << out.str();
    // Two frames, the press and the release, then 0.05 s as three steps.
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_NEAR(seen.back(), 4 * Clock::DefaultStep + 0.05, 1e-9) << "after the frame, on the fixed-step clock";

    // Replaces the first hook on the same runner. An error thrown from a hook ends the command as
    // one of its own would: a failed reply with that text, and status 1.
    runner.SetFrameHook([] { throw ScriptError("the window was closed"); });
    std::istringstream closing("frames 3\n");
    std::ostringstream failed;
    EXPECT_EQ(runner.Run(closing, failed), 1);
    EXPECT_EQ(json::parse(failed.str())["error"], "the window was closed");
}

TEST_F(ScriptRunnerTest, ADragScrollsAListAndClicksNothing) {
    GameObject& view = scene.CreateObject("View", scene.Find("Canvas"));
    PlaceFromTopLeft(view.Transform(), {1400, 500});
    view.Transform().size = {400, 300};
    view.AddComponent<Image>().color.a = 0;  // catches the press
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    GameObject& content = scene.CreateObject("Content", &view);
    // 900 high in a view of 300 leaves 600 pixels hidden, the distance over which the normalized
    // position runs from 1 at the top to 0.
    content.Transform().size = {400, 900};
    scroll.content = &content;
    scroll.SetVerticalNormalizedPosition(1);

    // The first drag pulls the list up by 300 of those 600 pixels, so the position goes from 1 to
    // about 0.5. The second starts on the button and moves 100 pixels before it lets go.
    auto lines = Run("drag 1400 600 1400 300\ndrag 500 500 500 400\n");
    EXPECT_EQ(lines[0]["hit"], "Canvas/View");
    EXPECT_NEAR(scroll.GetVerticalNormalizedPosition(), 0.5, 0.05) << "about 300 of the 600 hidden pixels";
    // Each drag takes dragFrames + 2 frames, and two drags have run by the second reply.
    EXPECT_NEAR(lines[1]["time"].get<double>(), 2 * (ScriptRunner::dragFrames + 2) * Clock::DefaultStep, 1e-9);
    EXPECT_EQ(clicks, 0) << "a press that moves is not a tap";
}

TEST_F(ScriptRunnerTest, FrameTimesCountTheFramesSinceTheLastAskAndTheLongest) {
    struct Slow : Component {
        // sleep_for waits at least the time given, so a frame with this component in it cannot
        // take less than 0.02 s of wall time. Sleeping uses hardly any processor time, so the wall
        // figure is the one to check.
        void Update() override { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }
    };
    // Asking also starts the count afresh: 3 frames, then the tap's 2, then none. With no frame in
    // between, both longest times are exactly zero, so they are compared without a tolerance.
    auto lines = Run("frames 3\nframe-times\ntap Button_Go\nframe-times\nframe-times\n");
    EXPECT_EQ(lines[1]["frames"], 3);
    EXPECT_EQ(lines[3]["frames"], 2) << "the press and the release";
    EXPECT_EQ(lines[4]["frames"], 0);
    EXPECT_EQ(lines[4]["longest_frame_wall_seconds"], 0.0);
    EXPECT_EQ(lines[4]["longest_frame_cpu_seconds"], 0.0);

    scene.CreateObject("Slow").AddComponent<Slow>();
    EXPECT_GE(Run("frames 2\nframe-times\n")[1]["longest_frame_wall_seconds"].get<double>(), 0.02);
}
