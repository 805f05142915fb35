#pragma once
#include "engine/core/Component.h"

// The lobby's balloon: it swells and shrinks gently without end.
class Balloon : public Component {
public:
    void Start() override;
};
