#pragma once
#include <string>

#include "content/DeviceLanguage.h"
#include "engine/storage/SaveFile.h"
#include "flow/Singleton.h"

// The player's choices, kept in the save file "setting" of the
// persistent data folder. A key is written only when the player changes it;
// until then its load gives the default. Loading or saving a sound choice
// also hands it to its sound manager, so the two never disagree.
class SettingInfo : public Singleton<SettingInfo> {
public:
    DeviceLanguage Load_LanguageState();
    void Save_LanguageState(DeviceLanguage state);

    bool Load_BGMState();
    void Save_BGMState(bool state);

    bool Load_AudioFXState();
    void Save_AudioFXState(bool state);

    // The spoken prompt of the quiz (on by default); read when it is due.
    bool Load_SpokenPromptState();
    void Save_SpokenPromptState(bool state);

    // Practice: the match mission asks the letters the child finds hardest
    // first. Off unless the grown-up's corner turned it on.
    bool Load_PracticeState();
    void Save_PracticeState(bool state);

protected:
    SettingInfo() = default;

private:
    // The save files of the persistent data folder.
    static SaveFile File();
    // Unless another game holds the data folder: then this one saves nothing.
    template <class Value>
    static void Save(const std::string& key, Value value);
    static bool LoadBool(const std::string& key);
};
