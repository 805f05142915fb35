#pragma once
#include <functional>
#include <memory>

#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

class Clock;

enum class LoopType { Restart, Yoyo };

// A handle to a running tween. It reads as inactive once the tween has
// completed or been killed; every call on an inactive handle does nothing.
//
// Progress follows the scene clock: a tween starts at the clock time it was
// made (plus its delay) and has run for now − start minus the time it was
// paused, so it ends in the frame a timed call of the same length made at
// the same moment runs, whichever phase of the frame made it.
class Tween {
public:
    struct Record {
        const Clock* clock = nullptr;
        ObjectId target;  // the tween dies with it
        double duration = 0;
        double delay = 0;
        double start = 0;      // clock time at which it begins to play
        double pausedAt = 0;   // while paused
        double pausedFor = 0;  // paused time since `start`
        int loops = 1;         // -1: without end
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        std::function<std::function<void(float)>()> begin;
        std::function<void(float)> apply;
        Callback<> onComplete;
        bool playing = true;
        bool killed = false;
    };

    Tween() = default;
    explicit Tween(std::shared_ptr<Record> record) : record(record) {}

    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Runs once the last loop has ended, unless `owner` is gone by then:
    //     tween.OnComplete(this, &ScreenTransition::OnFadeInComplete);
    //     tween.OnComplete(this, [this] { Close(); });
    template <class Owner, class Call>
    Tween& OnComplete(Owner* owner, Call call) {
        return OnComplete(Callback<>(owner, std::move(call)));
    }
    Tween& OnComplete(Callback<> callback);

    void Pause();
    void Play();
    void Restart();
    void Rewind();  // back to the start, paused
    void Kill(bool complete = false);

    bool IsActive() const;
    bool IsPlaying() const;

    // Applies the record's value for the clock's time and, once every loop
    // has run, completes it. Used by TweenManager::Step.
    static void Advance(Record& record);

private:
    std::shared_ptr<Record> Live() const;
    static double Now(const Record& record);
    static double Played(const Record& record);
    static void ApplyAt(Record& record, double elapsed);
    static void Complete(Record& record);
    std::weak_ptr<Record> record;
};
