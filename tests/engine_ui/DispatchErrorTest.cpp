/*
 * Makes game code throw from lifecycle steps, messages, timers, routines, tweens, listeners, tasks
 * and input handlers, and checks that the scene logs the failure and keeps running. A Stage builds
 * a scene with a component that throws on demand and a probe that counts its updates. The
 * table-driven test arms a case, runs a frame, triggers the throw, and then looks at the log and
 * at the probe. The second test puts a throwing call between working ones to show that its
 * neighbours still run. Log settings are shared by the process, so both tests restore the echo
 * they switch off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "tests/support/ScreenRect.h"

// An exception thrown by game code at any point where the engine calls it is
// logged with the step, the object and the component, and the game plays on.
namespace {
// Throws in two ways: a lifecycle override throws when its name equals failAt, and Throw can be
// bound directly as a callback. The name must match the override's spelling exactly, or the case
// never throws.
struct Thrower : Component {
    explicit Thrower(std::string failAt = "") : failAt(std::move(failAt)) {}
    std::string failAt;

    void Throw() { throw std::runtime_error("boom"); }
    void FailAt(const char* step) {
        if (failAt == step) Throw();
    }
    // Throws after a wait, so the exception leaves a resumed routine and not the call that started
    // it.
    Routine ThrowLater() {
        co_await Wait(0.1);
        Throw();
    }

    void Awake() override { FailAt("Awake"); }
    void OnEnable() override { FailAt("OnEnable"); }
    void Start() override { FailAt("Start"); }
    void Update() override { FailAt("Update"); }
    void OnDisable() override { FailAt("OnDisable"); }
    void OnDestroy() override { FailAt("OnDestroy"); }
    void OnApplicationQuit() override { FailAt("OnApplicationQuit"); }
};

// Its count shows whether a frame still got as far as updating other objects.
struct Probe : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

// A scene with a tappable object "Thrower" at the top left of the screen and, after it, a
// probe that counts frames.
struct Stage {
    // Must stay declared before object, whose initializer already uses it; members are initialized
    // in the order of declaration.
    Scene scene;
    GameObject& object = scene.CreateObject("Thrower");
    Probe* probe = nullptr;

    explicit Stage(const std::string& failAt) {
        EventSystem::Install(scene);
        // Moves the pivot to the top-left corner, before the object is placed by that corner.
        object.Transform().pivot = {0, 1};
        PlaceFromTopLeft(object.Transform(), {0, 0});  // the screen's top-left corner
        object.AddComponent<Image>();
        // The name is handed to the constructor, so it is already set when the earliest steps,
        // Awake and OnEnable, run.
        object.AddComponent<Thrower>(failAt);
        probe = &scene.CreateObject("Probe").AddComponent<Probe>();
    }
    Thrower& thrower() { return *object.GetComponent<Thrower>(); }
    void Frame() { scene.Frame(Clock::DefaultStep); }
    // Press and release go into separate frames, so the scene handles them one after the other as
    // with a real tap.
    void Tap() {
        for (auto kind : {Input::PointerEvent::Kind::Down, Input::PointerEvent::Kind::Up}) {
            scene.input.QueuePointer({kind, {50, 50}});
            Frame();
        }
    }
};
}  // namespace

TEST(DispatchErrorTest, AThrowIsLoggedWithItsStepAndObjectAndTheGamePlaysOn) {
    using Act = std::function<void(Stage&)>;
    const Act none = [](Stage&) {};
    const Act frame = [](Stage& s) { s.Frame(); };
    // 0.2 seconds is past the 0.1 that the timed call, the routine and the tween below are set to.
    const Act later = [](Stage& s) { s.scene.Advance(0.2); };
    struct Case {
        const char* failAt;  // a lifecycle step of Thrower, or ""
        Act arm;
        Act trigger;
        const char* logged;
    };
    // Awake and OnEnable need neither arm nor trigger, since building the stage and running its
    // first frame reaches them. The other cases throw from a bound callback, or from a step that
    // the trigger brings about.
    const Case cases[] = {
        {"Awake", none, none, "Awake of Thrower (Thrower) failed: boom"},
        {"OnEnable", none, none, "OnEnable of Thrower (Thrower) failed: boom"},
        {"Start", none, frame, "Start of Thrower (Thrower) failed: boom"},
        {"Update", none, frame, "Update of Thrower (Thrower) failed: boom"},
        {"OnDisable", none, [](Stage& s) { s.object.SetActive(false); }, "OnDisable of Thrower (Thrower) failed"},
        {"OnDestroy", none,
         [](Stage& s) {
             Destroy(s.object);
             s.Frame();
         },
         "OnDestroy of Thrower (Thrower) failed"},
        {"OnApplicationQuit", none, [](Stage& s) { s.scene.NotifyQuit(); },
         "OnApplicationQuit of Thrower (Thrower) failed"},
        {"", [](Stage& s) { s.thrower().OnMessage("OnChangeLanguage", [&s] { s.thrower().Throw(); }); },
         [](Stage& s) { s.object.SendMessage("OnChangeLanguage"); },
         "message OnChangeLanguage of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.thrower().Invoke("TimeOver", 0.1f, &s.thrower(), &Thrower::Throw); }, later,
         "timed call TimeOver of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.thrower().StartRoutine(s.thrower().ThrowLater()); }, later,
         "routine of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.object.Transform().LocalMoveXTo(10, 0.1f).OnComplete(&s.thrower(), &Thrower::Throw); },
         later, "tween completion of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.object.AddComponent<Button>().onClick.AddListener(&s.thrower(), &Thrower::Throw); },
         [](Stage& s) { s.Tap(); }, "listener of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.object.AddComponent<EventTrigger>().AddPointerDown(&s.thrower(), &Thrower::Throw); },
         [](Stage& s) { s.Tap(); }, "listener of Thrower (Thrower) failed: boom"},
        {"", [](Stage& s) { s.scene.mainThread.Post([] { throw std::runtime_error("boom"); }); }, frame,
         "main-thread task failed: boom"},
        {"", [](Stage& s) { s.scene.AddInputHandler(&s.thrower(), &Thrower::Throw); }, frame,
         "input handler of Thrower (Thrower) failed: boom"},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        // Needed because the button and the pointer-down cases expect the same text: without it,
        // the second would pass on the message of the first.
        Log::Clear();
        auto stage = std::make_unique<Stage>(c.failAt);
        c.arm(*stage);
        // Runs before the trigger, so that steps such as OnDisable and OnDestroy meet an object
        // that has already been through a frame.
        stage->Frame();
        c.trigger(*stage);
        EXPECT_TRUE(Log::Contains(c.logged));
        // Taken after the throw, so the check covers the frame that follows. In the Update case
        // that frame throws again, and the probe must still gain exactly one.
        int updates = stage->probe->updates;
        stage->Frame();
        EXPECT_EQ(stage->probe->updates, updates + 1) << "the next frame runs";
    }
    Log::SetEcho(true);
}

// All three timed calls fall due at 0.1, with the failing one in the middle. The button repeats
// the idea within one event: its first listener throws and the second must still be called.
TEST(DispatchErrorTest, OneFailingCallDoesNotStopTheOthersOfItsFrame) {
    Stage stage("");
    std::vector<std::string> ran;
    Thrower& thrower = stage.thrower();
    thrower.Invoke("first", 0.1f, [&] { ran.push_back("first"); });
    thrower.Invoke("throws", 0.1f, &thrower, &Thrower::Throw);
    thrower.Invoke("last", 0.1f, [&] { ran.push_back("last"); });
    Button& button = stage.object.AddComponent<Button>();
    button.onClick.AddListener(&thrower, &Thrower::Throw);
    button.onClick.AddListener(&thrower, [&] { ran.push_back("listener"); });
    Log::SetEcho(false);
    stage.scene.Advance(0.2);
    stage.Tap();
    Log::SetEcho(true);
    // The order matters too: the timed calls run in the order they were set, and the tap comes
    // afterwards.
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last", "listener"}));
}
