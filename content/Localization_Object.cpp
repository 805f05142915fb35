/*
 * Registers the owner for language changes and calls OnChangeLanguage once in Awake for its first
 * text.
 */
#include "content/Localization_Object.h"

#include "content/LocalizationManager.h"

Localization_Object::Localization_Object() {
    OnMessage("OnChangeLanguage", [this] { OnChangeLanguage(); });
}

void Localization_Object::Awake() {
    LocalizationManager::Instance().eventTargets.push_back(&Owner());
    OnChangeLanguage();
}
