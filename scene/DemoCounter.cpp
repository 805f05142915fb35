/*
 * Keeps a running number of taps and rewrites the label from the localized format after each tap
 * or language change; without a label it just counts.
 */
#include "scene/DemoCounter.h"

#include <string>

#include "content/LocalizationManager.h"

void DemoCounter::OnClick_Count() {
    ++taps;
    OnChangeLanguage();
}

void DemoCounter::OnChangeLanguage() {
    Text* shown = label.Get();
    if (!shown) return;
    std::string text = LocalizationManager::Instance().Get(key);
    if (auto slot = text.find("{0}"); slot != std::string::npos) text.replace(slot, 3, std::to_string(taps));
    shown->SetText(text);
}
