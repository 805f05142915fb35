/*
 * Loads and saves the player's choices, reading the save file again at each load and filling in a
 * default when a value is missing. Saves pass through one gate that checks the lock on the data
 * folder. The music and effects choices are also passed to their managers, if those exist, on load
 * as well as on save.
 */
#include "content/SettingInfo.h"

#include <string>

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "content/SaveConstData.h"
#include "engine/app/Application.h"
#include "engine/storage/DataFolderLock.h"

namespace {
// These are set up during static initialisation, so a static object in another source file must
// not use SettingInfo while it is being built: the strings may not exist yet.
const std::string fileName(SaveConstData::FilePath);
const std::string languageKey(SaveConstData::Key_LanguageState);
const std::string bgmKey(SaveConstData::Key_BGMState);
const std::string audioFXKey(SaveConstData::Key_AudioFXState);
const std::string spokenPromptKey(SaveConstData::Key_SpokenPromptState);
const std::string practiceKey(SaveConstData::Key_PracticeState);
}  // namespace

// Read afresh for each call: the choices are read and written a few times a
// run, and nothing read earlier can hide what is on disk now.
SaveFile SettingInfo::File() { return SaveFile(Application::PersistentDataPath()); }

// When the folder may not be written, the choice is silently not stored; callers are not told.
template <class Value>
void SettingInfo::Save(const std::string& key, Value value) {
    const std::string folder = Application::PersistentDataPath();
    if (DataFolderLock::MaySave(folder)) SaveFile(folder).Save(key, value, fileName);
}

// A missing file or key gives the default; a load never writes it.
DeviceLanguage SettingInfo::Load_LanguageState() {
    // As the default is not stored, the result follows the system language until the player picks
    // one.
    return File().LoadInt(languageKey, fileName).value_or(Application::SystemLanguage());
}

void SettingInfo::Save_LanguageState(DeviceLanguage state) { Save(languageKey, static_cast<int>(state)); }

// Missing means on. Practice has to default to off, so Load_PracticeState does not use this.
bool SettingInfo::LoadBool(const std::string& key) { return File().LoadBool(key, fileName).value_or(true); }

// Not a plain read: it also switches the running music on or off to match the file.
bool SettingInfo::Load_BGMState() {
    bool state = LoadBool(bgmKey);
    if (BGM_Manager* music = BGM_Manager::Instance()) music->SetIsOn(state);
    return state;
}

void SettingInfo::Save_BGMState(bool state) {
    Save(bgmKey, state);
    if (BGM_Manager* music = BGM_Manager::Instance()) music->SetIsOn(state);
}

bool SettingInfo::Load_AudioFXState() {
    bool state = LoadBool(audioFXKey);
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->SetIsOn(state);
    return state;
}

// The manager is switched even when Save wrote nothing, so the choice is heard at once.
void SettingInfo::Save_AudioFXState(bool state) {
    Save(audioFXKey, state);
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->SetIsOn(state);
}

bool SettingInfo::Load_SpokenPromptState() { return LoadBool(spokenPromptKey); }

void SettingInfo::Save_SpokenPromptState(bool state) { Save(spokenPromptKey, state); }

bool SettingInfo::Load_PracticeState() { return File().LoadBool(practiceKey, fileName).value_or(false); }

void SettingInfo::Save_PracticeState(bool state) { Save(practiceKey, state); }
