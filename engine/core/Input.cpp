#include "engine/core/Input.h"

#include "engine/core/Scene.h"

void Input::BeginFrame() {
    backDown = queuedBack;
    queuedBack = false;
    pointerEvents.swap(queuedPointer);
    queuedPointer.clear();
}

bool Input::GetBackKeyDown() { return Scene::Active().input.BackKeyDown(); }
