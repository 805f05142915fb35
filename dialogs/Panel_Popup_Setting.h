#pragma once
#include <vector>

#include "content/DeviceLanguage.h"
#include "dialogs/Panel.h"
#include "dialogs/ToggleBtn.h"
#include "engine/core/Ref.h"
#include "engine/ui/Dropdown.h"

// The settings popup: sound effects and music on or off, and the language
// of the texts. Every change is applied and stored at once; opening the
// popup reads the stored choices back into its controls.
class Panel_Popup_Setting : public Panel {
public:
    Ref<ToggleBtn> toggle_AudioFx;
    Ref<ToggleBtn> toggle_BGM;
    // Entry i of the dropdown chooses language i of this list.
    std::vector<DeviceLanguage> array_LangList{23, 10, 20};
    Ref<Dropdown> dropdown_Language;

    // Listens to its switches, its dropdown's choice and the opening of its
    // list, so the scene binds only Open and Close.
    void Awake() override;

    void Open() override;
    void Close() override;

    // The click when the language list opens.
    void LanguageOpenSoundPlay();

private:
    void OnValueChanged_AudioFx();
    void OnValueChanged_BGM();
    void OnChange_Language();
};
