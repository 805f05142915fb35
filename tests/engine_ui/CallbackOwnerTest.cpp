#include <functional>

#include "engine/ui/EventTrigger.h"
#include "tests/engine_ui/UiTestScene.h"

// Every callback that runs a component's code is bound to that component and
// is skipped once it is destroyed, even though what holds the callback (a
// tween's target, a button, a timer's owner) lives on. Built with
// AddressSanitizer, a call that slipped through shows as a use-after-free.
namespace {
struct Listener : Component {
    int* heard = nullptr;
    void Hear() { ++*heard; }
    Routine HearLater() {
        co_await Wait(0.5);
        Hear();
    }
};

struct Timer : Component {};

class CallbackOwnerTest : public UiTestScene {
protected:
    // Made afresh for every case.
    GameObject* holder = nullptr;
    Listener* listener = nullptr;
    int heard = 0;
};
}  // namespace

TEST_F(CallbackOwnerTest, ACallbackWhoseOwnerIsDestroyedMidFlightNeverRuns) {
    using Step = std::function<void()>;
    const Step advance = [this] { scene.Advance(1); };
    const Step tap = [this] { Tap({50, 50}); };
    struct Case {
        const char* facility;
        Step arm;   // binds the listener's Hear to something the holder keeps
        Step fire;  // what would call it
    };
    const Case cases[] = {
        {"tween completion",
         [this] { holder->Transform().LocalMoveXTo(50, 0.5f).OnComplete(listener, &Listener::Hear); }, advance},
        {"tween completion, lambda",
         [this] {
             Listener* l = listener;
             holder->Transform().ScaleTo(2.0f, 0.5f).OnComplete(l, [l] { l->Hear(); });
         },
         advance},
        {"timed call of another object",
         [this] { holder->AddComponent<Timer>().Invoke("Hear", 0.5f, listener, &Listener::Hear); }, advance},
        {"repeating timed call",
         [this] { holder->AddComponent<Timer>().InvokeRepeating("Hear", 0.1f, 0.1f, listener, &Listener::Hear); },
         advance},
        {"timed call of its own",
         [this] {
             Listener* l = listener;
             l->Invoke("Hear", 0.5f, [l] { l->Hear(); });
         },
         advance},
        {"routine", [this] { listener->StartRoutine(listener->HearLater()); }, advance},
        {"button listener", [this] { holder->AddComponent<Button>().onClick.AddListener(listener, &Listener::Hear); },
         tap},
        {"pointer-down entry",
         [this] {
             Listener* l = listener;
             holder->AddComponent<EventTrigger>().AddPointerDown(l, [l] { l->Hear(); });
         },
         tap},
    };
    for (const Case& c : cases) {
        for (bool destroyed : {false, true}) {
            SCOPED_TRACE(std::string(c.facility) + (destroyed ? ", owner destroyed" : ", owner alive"));
            heard = 0;
            holder = &Box("Holder", {0, 0}, {100, 100});
            listener = &scene.CreateObject("Listener").AddComponent<Listener>();
            listener->heard = &heard;
            c.arm();
            scene.Frame(Clock::DefaultStep);
            if (destroyed) {
                Destroy(listener->Owner());
                scene.Frame(Clock::DefaultStep);  // destruction takes effect at the end of the frame
            }
            c.fire();
            EXPECT_EQ(heard > 0, !destroyed);
            Destroy(*holder);
            if (!destroyed) Destroy(listener->Owner());
            scene.Frame(Clock::DefaultStep);
        }
    }
}
