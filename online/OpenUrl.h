#pragma once
#include <string>

#include "engine/core/Component.h"

// A button that opens a fixed address set in the scene, after the
// grown-up's check.
class OpenUrl : public Component {
public:
    std::string url;

    // Binds OnClick to the button on the same object, if there is one.
    void Awake() override;
    void OnClick();
};
