#pragma once
#include <vector>

#include "engine/core/Math.h"

// Input of one frame: the back key and pointer presses and moves in screen
// units (the 1920x1080 canvas, y down from the top left, as a window reports them).
// Events queued between frames become this frame's input when it begins.
class Input {
public:
    struct PointerEvent {
        enum class Kind { Down, Up, Move };  // Move: while held down
        Kind kind;
        Vec2 position;
    };

    void QueueBackKey() { queuedBack = true; }
    void QueuePointer(PointerEvent event) { queuedPointer.push_back(event); }

    void BeginFrame();
    bool BackKeyDown() const { return backDown; }
    const std::vector<PointerEvent>& PointerEvents() const { return pointerEvents; }

private:
    bool queuedBack = false;
    bool backDown = false;
    std::vector<PointerEvent> queuedPointer;
    std::vector<PointerEvent> pointerEvents;
};
