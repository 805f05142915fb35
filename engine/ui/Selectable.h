#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

// Base of the controls a press and release act on (Button, Dropdown). The
// event system presses the first control above the touched object and
// clicks it when the release lands on it again.
class Selectable : public Component {
public:
    bool interactable = true;
    // Darkened while pressed; the control's own graphic when unset.
    Ref<Graphic> targetGraphic;

    // Interactable itself, live, and not switched off by an opacity group above.
    bool IsInteractable() const;

    void SetPressed(bool pressed);
    bool IsPressed() const { return pressed; }

    // A press and release on the control.
    virtual void OnPointerClick() = 0;

    void OnDisable() override { SetPressed(false); }

private:
    bool pressed = false;
    Ref<Graphic> tinted;  // the graphic darkened by this press

    Graphic* TintTarget() const;
};
