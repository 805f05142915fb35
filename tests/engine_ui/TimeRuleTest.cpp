#include <functional>
#include <optional>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine_ui/UiTestScene.h"

// A timed call, a routine wait and a tween of the same length, started at the
// same moment, end in the same frame at start + length, whichever phase of
// the frame started them. Jumps and flights are timed against timed calls,
// so any drift between the three shows on screen.
namespace {
constexpr double Length = 0.5;

struct Ends {
    std::optional<double> startedAt, call, wait, tween;
};

struct Starter : Component {
    Ends ends;
    bool startInUpdate = false;

    void StartAll() {
        Scene& scene = OwnerScene();
        ends.startedAt = scene.clock.Time();
        Invoke("End", static_cast<float>(Length), this, [this] { ends.call = OwnerScene().clock.Time(); });
        StartRoutine(WaitThenNote());
        Owner().GetComponent<CanvasGroup>()->FadeTo(0, static_cast<float>(Length)).OnComplete(this, [this] {
            ends.tween = OwnerScene().clock.Time();
        });
    }

    Routine WaitThenNote() {
        co_await Wait(Length);
        ends.wait = OwnerScene().clock.Time();
    }

    void Update() override {
        if (!startInUpdate) return;
        startInUpdate = false;
        StartAll();
    }
};

class TimeRuleTest : public UiTestScene {
protected:
    GameObject& object = Box("Starter", {0, 0}, {100, 100});
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    Starter& starter = object.AddComponent<Starter>();
};
}  // namespace

TEST_F(TimeRuleTest, ATimedCallAWaitAndATweenOfOneLengthEndTogetherWhateverStartedThem) {
    struct Case {
        const char* startedFrom;
        std::function<void()> arm;
    };
    const Case cases[] = {
        {"Update", [this] { starter.startInUpdate = true; }},
        {"a click",
         [this] {
             Button& button = object.AddComponent<Button>();
             button.onClick.AddListener(&starter, &Starter::StartAll);
             Tap({50, 50});
         }},
        {"a timed call", [this] { starter.Invoke("Go", 0.1f, &starter, &Starter::StartAll); }},
        {"a tween's completion",
         [this] { object.Transform().LocalMoveXTo(10, 0.1f).OnComplete(&starter, &Starter::StartAll); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startedFrom);
        scene.Frame(Clock::DefaultStep / 3);  // an odd phase, so the clock is not on a round value
        starter.ends = {};
        group.alpha = 1;
        c.arm();
        while (!starter.ends.startedAt) scene.Frame(Clock::DefaultStep);
        double started = *starter.ends.startedAt;
        while (!(starter.ends.call || starter.ends.wait || starter.ends.tween)) scene.Frame(Clock::DefaultStep);
        const Ends& ends = starter.ends;
        ASSERT_TRUE(ends.call && ends.wait && ends.tween) << "all three end in the same frame";
        EXPECT_EQ(*ends.call, *ends.wait);
        EXPECT_EQ(*ends.call, *ends.tween);
        EXPECT_NEAR(*ends.call - started, Length, 1e-6);
        EXPECT_FLOAT_EQ(group.alpha, 0);
    }
}
