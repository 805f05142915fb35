#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The demo scene's button handler: counts taps into a label.
class DemoCounter : public Component {
public:
    Ref<Text> label;
    int taps = 0;

    void OnClick_Count();
};
