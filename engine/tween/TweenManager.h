#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// Steps every tween of a scene. A tween belongs to an owner (its target
// object); killing the owner's tweens is how a tween dies with its target.
class TweenManager {
public:
    using OwnerId = std::uint64_t;
    using Apply = std::function<void(float)>;
    // Called when the tween starts, so "from" values are read then, not at
    // creation; returns the function that applies eased progress.
    using Begin = std::function<Apply()>;

    Tween Create(OwnerId owner, float duration, Begin begin);
    void Step(float deltaTime);
    void KillAll(OwnerId owner);
    int CountFor(OwnerId owner) const;

private:
    std::vector<std::shared_ptr<Tween::Record>> records;
};
