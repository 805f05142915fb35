#pragma once
#include "engine/tween/Tween.h"
#include "engine/core/Component.h"

// The lobby's balloon: it swells and shrinks gently without end.
class Balloon : public Component {
public:
    void Start() override;
    // A tap: it bounces up and back with a boing; a tap during one is let go.
    void OnClick_Surprise();

private:
    Tween bounce;
};
