#pragma once
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"

// Runs its pointer-down entries the moment a press lands on its object, or
// on a descendant without a nearer EventTrigger, before any release. Each
// entry is bound to an owner, as UI listeners are.
class EventTrigger : public Component {
public:
    template <class Owner, class Call>
    void AddPointerDown(Owner* owner, Call call) {
        pointerDown.AddListener(owner, std::move(call));
    }
    void OnPointerDown() const { pointerDown.Invoke(); }

private:
    UiEvent<> pointerDown;
};
