#pragma once
#include <string>

#include "engine/core/Component.h"

// Base of a localized component: registers its object with the manager when
// created and renews its text on the "OnChangeLanguage" message.
class Localization_Object : public Component {
public:
    std::string key;

    Localization_Object();

    void Awake() override;
    virtual void OnChangeLanguage() {}
};
