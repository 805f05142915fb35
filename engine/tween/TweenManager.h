#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

class Clock;

// Steps every tween of a scene on its clock. A tween belongs to its target
// object and dies with it.
class TweenManager {
public:
    using Apply = std::function<void(float)>;
    // Called when the tween starts, so "from" values are read then, not at
    // creation; returns the function that applies eased progress.
    using Begin = std::function<Apply()>;

    explicit TweenManager(const Clock& clock) : clock(clock) {}

    // Starts now on the clock.
    Tween Create(const Object& target, float duration, Begin begin);
    void Step();
    void KillAll(ObjectId target);
    // Tweens still running or paused whose target exists.
    std::size_t LiveCount() const;

private:
    const Clock& clock;
    std::vector<std::shared_ptr<Tween::Record>> records;
};
