#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"

// A two-state switch: one object shows the on look, another the off look.
class ToggleBtn : public Component {
public:
    bool isCheck = false;
    Ref<GameObject> obj_Check;    // active exactly while on
    Ref<GameObject> obj_Uncheck;  // active exactly while off
    // Told after a tap has flipped the switch.
    UiEvent<> onValueChanged;

    // The look follows the state set when the switch was built.
    void Awake() override { Set(isCheck); }

    // Sets the state and its look without telling anyone.
    void Set(bool value);
    // The switch's button: flips it, then tells the listeners.
    void OnClick();
};
