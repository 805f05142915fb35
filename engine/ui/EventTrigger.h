#pragma once
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

// Runs its pointer-down entries the moment a press lands on its object, or
// on a descendant without a nearer EventTrigger, before any release.
class EventTrigger : public Component {
public:
    void AddPointerDown(std::function<void()> entry) { pointerDown.AddListener(std::move(entry)); }
    void RemoveAllPointerDown() { pointerDown.RemoveAllListeners(); }
    void OnPointerDown() const { pointerDown.Invoke(); }

private:
    UiEvent<> pointerDown;
};
