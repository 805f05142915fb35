#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/DeviceLanguage.h"
#include "engine/app/DeviceLanguageCodes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "flow/Singleton.h"

// Owns the current language: texts of keys in it, its display name, and the
// broadcast that re-texts every localized label when it changes.
class LocalizationManager : public Singleton<LocalizationManager> {
public:
    // The languages the game has texts in, in the device numbering.
    static constexpr DeviceLanguage English = DeviceLanguageCodes::English;
    static constexpr DeviceLanguage Indonesian = DeviceLanguageCodes::Indonesian;
    static constexpr DeviceLanguage Korean = DeviceLanguageCodes::Korean;

    // Objects carrying localized components, in order of registration. May
    // hold an object more than once; destroyed ones go at the next change.
    std::vector<Ref<GameObject>> eventTargets;

    // Read from the settings the first time it is asked in a run.
    DeviceLanguage CurLanguage();
    // Re-texts every label, then stores the choice; also when it is unchanged.
    void SetCurLanguage(DeviceLanguage language);

    // The language the texts come out in: the current one when the table
    // has a column for it, else English.
    DeviceLanguage TextLanguage();

    // The text of `key` in the current language; "" without a row.
    std::string Get(std::string_view key);
    std::string GetLanguageName(DeviceLanguage language) const;
    std::string GetCurLanguageName();

protected:
    LocalizationManager() = default;

private:
    static inline const std::map<DeviceLanguage, std::string> languagenames{
        {Korean, "한글"}, {English, "English"}, {Indonesian, "Indonesian"}};

    DeviceLanguage curLanguage = English;
    bool init = false;

    void SendEvent();
};
