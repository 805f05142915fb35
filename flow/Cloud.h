#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// A cloud drifting left across the canvas; past its left edge it comes back
// in from the right at the same height, so a group keeps its shape.
class Cloud : public Component {
public:
    float speed = 10;           // local units per second
    Ref<GameObject> rt_canvas;  // the rectangle the cloud crosses

    void Update() override;
};
