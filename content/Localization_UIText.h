#pragma once
#include <string>

#include "content/Localization_Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A label showing the text of its key in the current language.
class Localization_UIText : public Localization_Object {
public:
    void OnChangeLanguage() override;
    void SetKey(std::string newKey);

    // A label shown again after missing a change comes up in the current language.
    void OnEnable() override { OnChangeLanguage(); }

private:
    Ref<Text> txt;

    Text* UIText();
};
