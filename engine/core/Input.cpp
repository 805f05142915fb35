/*
 * Swaps double buffers, so events queued during a frame wait for the next.
 */
#include "engine/core/Input.h"

void Input::BeginFrame() {
    backDown = queuedBack;
    queuedBack = false;
    pointerEvents.swap(queuedPointer);
    queuedPointer.clear();
}
