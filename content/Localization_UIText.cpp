/*
 * Writes the text of the key into the object's Text component, looked up on first use and
 * remembered; without a component nothing happens.
 */
#include "content/Localization_UIText.h"

#include "content/LocalizationManager.h"
#include "engine/core/GameObject.h"

Text* Localization_UIText::UIText() {
    if (!txt) txt = Owner().GetComponent<Text>();
    return txt.Get();
}

void Localization_UIText::OnChangeLanguage() {
    Text* label = UIText();
    if (!label) return;
    label->SetText(key.empty() ? "" : LocalizationManager::Instance().Get(key));
}

void Localization_UIText::SetKey(std::string newKey) {
    key = std::move(newKey);
    OnChangeLanguage();
}
