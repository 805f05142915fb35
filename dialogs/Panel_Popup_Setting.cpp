#include "dialogs/Panel_Popup_Setting.h"

#include <algorithm>

#include "content/AudioFX_Manager.h"
#include "content/LocalizationManager.h"
#include "content/SettingInfo.h"

namespace {
// Every control of the popup clicks, but only while effects are on.
void ClickIfOn() {
    AudioFX_Manager* fx = AudioFX_Manager::Instance();
    if (fx && fx->IsOn()) fx->PlayButton_FX();
}
}  // namespace

void Panel_Popup_Setting::Awake() {
    if (ToggleBtn* fx = toggle_AudioFx.Get())
        fx->onValueChanged.AddListener(this, &Panel_Popup_Setting::OnValueChanged_AudioFx);
    if (ToggleBtn* bgm = toggle_BGM.Get())
        bgm->onValueChanged.AddListener(this, &Panel_Popup_Setting::OnValueChanged_BGM);
    if (Dropdown* dropdown = dropdown_Language.Get()) {
        dropdown->onValueChanged.AddListener(this, [this](int) { OnChange_Language(); });
        dropdown->onListOpened.AddListener(this, &Panel_Popup_Setting::LanguageOpenSoundPlay);
    }
}

void Panel_Popup_Setting::Open() {
    ClickIfOn();
    // The dropdown shows the language whose texts are on screen; setting it
    // from here is no choice of the player's, so nothing is re-texted or stored.
    DeviceLanguage shown = LocalizationManager::Instance().TextLanguage();
    auto entry = std::find(array_LangList.begin(), array_LangList.end(), shown);
    if (Dropdown* dropdown = dropdown_Language.Get(); dropdown && entry != array_LangList.end())
        dropdown->SetValueWithoutNotify(static_cast<int>(entry - array_LangList.begin()));
    if (ToggleBtn* fx = toggle_AudioFx.Get()) fx->Set(SettingInfo::Instance().Load_AudioFXState());
    if (ToggleBtn* bgm = toggle_BGM.Get()) bgm->Set(SettingInfo::Instance().Load_BGMState());
    Panel::Open();
}

void Panel_Popup_Setting::Close() {
    ClickIfOn();
    // The opened list is drawn over everything, so it goes with the popup.
    if (Dropdown* dropdown = dropdown_Language.Get()) dropdown->Hide();
    Panel::Close();
}

void Panel_Popup_Setting::LanguageOpenSoundPlay() { ClickIfOn(); }

void Panel_Popup_Setting::OnValueChanged_AudioFx() {
    ClickIfOn();  // still the state before the tap: switching off clicks, on does not
    SettingInfo::Instance().Save_AudioFXState(toggle_AudioFx->isCheck);
}

void Panel_Popup_Setting::OnValueChanged_BGM() {
    ClickIfOn();
    SettingInfo::Instance().Save_BGMState(toggle_BGM->isCheck);
}

void Panel_Popup_Setting::OnChange_Language() {
    ClickIfOn();
    Dropdown* dropdown = dropdown_Language.Get();
    if (!dropdown) return;
    int index = dropdown->GetValue();
    if (index < 0 || index >= static_cast<int>(array_LangList.size())) return;
    LocalizationManager::Instance().SetCurLanguage(array_LangList[index]);
}
