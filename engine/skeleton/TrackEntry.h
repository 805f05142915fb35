#pragma once
#include <functional>

#include "engine/skeleton/SkeletalAnimation.h"

// One animation playing on one track of an AnimationState. The state owns
// it; a pointer to it stays valid until its track gets another animation or
// is cleared.
struct TrackEntry {
    const SkeletalAnimation* animation = nullptr;
    int track = 0;
    bool loop = false;
    float timeScale = 1;
    float trackTime = 0;  // seconds played, not wrapped
    // Runs each time the animation reaches its end: once when it plays once
    // (it then holds its last frame), at every wrap when it loops.
    std::function<void(TrackEntry&)> complete;

    // The time within the animation that trackTime shows.
    float AnimationTime() const;
};
