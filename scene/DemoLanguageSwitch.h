#pragma once
#include "engine/core/Component.h"

// The demo scene's language button: Korean, English, Indonesian in turn.
class DemoLanguageSwitch : public Component {
public:
    void OnClick_NextLanguage();
};
