/*
 * Holds the current language, read from the settings on first use, and picks the matching column
 * of the text table for a key. Changing the language sends a message to the registered objects,
 * whose handlers can ask for their texts again through Get.
 */
#include "content/LocalizationManager.h"

#include "content/CSVDatas_Localization.h"
#include "content/SettingInfo.h"

DeviceLanguage LocalizationManager::CurLanguage() {
    if (!init) {
        curLanguage = SettingInfo::Instance().Load_LanguageState();
        init = true;
    }
    return curLanguage;
}

void LocalizationManager::SetCurLanguage(DeviceLanguage language) {
    // Both fields are set before the broadcast: handlers that call Get must see the new language,
    // not trigger a load of the stored one.
    curLanguage = language;
    init = true;
    SendEvent();
    SettingInfo::Instance().Save_LanguageState(curLanguage);
}

std::string LocalizationManager::Get(std::string_view key) {
    CSVDatas_Localization::RowPtr row = CSVDatas_Localization::Find_key(key);
    if (!row) return "";
    // An empty cell is returned as it is; English replaces only a language without a column.
    switch (TextLanguage()) {
        case Indonesian: return row->Indonesian;
        case Korean: return row->Korean;
        default: return row->English;
    }
}

DeviceLanguage LocalizationManager::TextLanguage() {
    DeviceLanguage language = CurLanguage();
    return language == Indonesian || language == Korean ? language : English;
}

std::string LocalizationManager::GetLanguageName(DeviceLanguage language) const {
    auto found = languagenames.find(language);
    return found == languagenames.end() ? "" : found->second;
}

std::string LocalizationManager::GetCurLanguageName() { return GetLanguageName(CurLanguage()); }

void LocalizationManager::SendEvent() {
    // The list is moved out first because a handler may add to eventTargets, which would
    // invalidate a loop over it.
    std::vector<Ref<GameObject>> targets = std::move(eventTargets);
    eventTargets.clear();
    std::vector<Ref<GameObject>> live;
    for (const Ref<GameObject>& target : targets) {
        GameObject* object = target.Get();
        if (!object) continue;
        live.push_back(target);
        object->SendMessage("OnChangeLanguage", SendMessageOptions::DontRequireReceiver);
    }
    // Labels made by a handler during the broadcast registered meanwhile; keep them.
    live.insert(live.end(), eventTargets.begin(), eventTargets.end());
    eventTargets = std::move(live);
}
