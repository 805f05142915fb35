#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

// Calls its listeners when a press on it is released on it again.
class Button : public Selectable {
public:
    UiEvent<> onClick;

    void OnPointerClick() override { onClick.Invoke(); }
};
