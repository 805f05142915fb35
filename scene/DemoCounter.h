#pragma once
#include "content/Localization_Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The demo scene's button handler: counts taps into a label, worded by the
// localized format of its key ("Taps: {0}") in the current language.
class DemoCounter : public Localization_Object {
public:
    Ref<Text> label;
    int taps = 0;

    void OnClick_Count();
    void OnChangeLanguage() override;
};
