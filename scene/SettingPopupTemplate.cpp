#include "scene/SettingPopupTemplate.h"

#include <map>

#include "content/LocalizationManager.h"
#include "content/AudioFX_Manager.h"
#include "dialogs/Panel_GrownUps.h"
#include "dialogs/Panel_Popup_Setting.h"
#include "engine/core/Log.h"
#include "online/ParentalGate.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "scene/DialogParts.h"

namespace {
constexpr float RowWidth = 860, RowHeight = 130;

// Each language as its own speakers name it, so a parent finds theirs.
std::string LanguageEntry(DeviceLanguage language) {
    static const std::map<DeviceLanguage, std::string> names{{LocalizationManager::Korean, "한국어"},
                                                             {LocalizationManager::English, "English"},
                                                             {LocalizationManager::Indonesian, "Bahasa Indonesia"}};
    auto found = names.find(language);
    return found != names.end() ? found->second : LocalizationManager::Instance().GetLanguageName(language);
}

Text& MakeRowLabel(GameObject& parent, const std::string& key, float width) {
    return MakeLabel(parent, "Text_" + key.substr(key.rfind('_') + 1),
                     Layout::Pinned(Corner::Left, {0, 0}, {width, RowHeight}), key,
                     {.fontSize = 56, .alignment = TextAnchor::MiddleLeft});
}

// A whole row is the switch's target: its label on the left, the switch on the right.
ToggleBtn& MakeSwitchRow(GameObject& card, std::string name, float y, const std::string& labelKey) {
    Image& row = MakeImage(card, std::move(name), Layout::Centered({0, y}, {RowWidth, RowHeight}), {1, 1, 1, 0});
    MakeRowLabel(row.Owner(), labelKey, RowWidth - 220);
    return MakeSwitch(row.Owner(), true);
}

Dropdown& MakeLanguageDropdown(GameObject& row, const std::vector<DeviceLanguage>& languages) {
    // 120 high for a finger; the 560x110 picture sits inside. The caption
    // starts where the list's entries do.
    Image& box = MakeSprite(row, "Dropdown_Language", Layout::Pinned(Corner::Right, {0, 0}, {560, 120}), DialogsAtlas,
                            "dropdown");
    Dropdown& dropdown = box.Owner().AddComponent<Dropdown>();
    for (DeviceLanguage language : languages) dropdown.options.push_back(LanguageEntry(language));
    dropdown.captionText = MakeLabel(box.Owner(), "Text_Caption", Layout::Pinned(Corner::Left, {20, 0}, {450, 110}), "",
                                     {.fontSize = 46, .alignment = TextAnchor::MiddleLeft});
    MakeSprite(box.Owner(), "Image_Arrow", Layout::Pinned(Corner::Right, {-32, 0}, {64, 64}), DialogsAtlas,
               "dropdown_arrow")
        .raycastTarget = false;
    if (auto atlas = Resources::Load<SpriteAtlas>(DialogsAtlas))
        dropdown.listSprite = atlas->GetSprite("dropdown_list");
    dropdown.listSpriteArea = {20, 12, 560, 360};
    dropdown.RefreshShownValue();
    return dropdown;
}
// The corner opens only once the grown-up's check is passed (at once in a
// build that needs no check).
void OpenGrownUpsThroughTheCheck(Panel_Popup_Setting& popup) {
    if (AudioFX_Manager* fx = AudioFX_Manager::Instance(); fx && fx->IsOn()) fx->PlayButton_FX();
    Scene& scene = popup.OwnerScene();
    Panel_GrownUps* corner = scene.FindObjectOfType<Panel_GrownUps>();
    ParentalGate* gate = scene.FindObjectOfType<ParentalGate>();
    if (!corner || !gate) {
        Log::Error("No grown-up's corner or check in the scene; the corner stays closed");
        return;
    }
    if (gate->required)
        gate->AskFor(Callback<>(corner, &Panel_GrownUps::Open));
    else
        corner->Open();
}
}  // namespace

ObjectTemplate SettingPopupTemplate() {
    return {
        "Panel_Popup_Setting", [](GameObject& root) {
            Layout::Fill().ApplyTo(root.Transform());
            CanvasGroup& group = root.AddComponent<CanvasGroup>();
            group.alpha = 0;
            group.blocksRaycasts = false;
            Panel_Popup_Setting& popup = root.AddComponent<Panel_Popup_Setting>();

            MakeDim(root);
            GameObject& card = MakeCard(root);
            MakeLabel(card, "Text_Title", Layout::Centered({0, CardCentreY + 240}, {680, 110}), "UIText_Setting_Title",
                      {.fontSize = 72});
            MakeSprite(card, "Button_Close",
                       Layout::Centered({CardHalfWidth - 80, CardCentreY + CardHalfHeight - 86}, {136, 140}),
                       DialogsAtlas, "close")
                .Owner()
                .AddComponent<Button>()
                .onClick.AddListener(&popup, &Panel_Popup_Setting::Close);

            // The language first: its list then drops down over the switches
            // and leaves the title in sight; high enough that the list of
            // three ends on the card.
            GameObject& languageRow =
                MakeRect(card, "Row_Language", Layout::Centered({0, CardCentreY + 115}, {RowWidth, RowHeight}));
            MakeRowLabel(languageRow, "UIText_Setting_Language", RowWidth - 580);
            popup.dropdown_Language = MakeLanguageDropdown(languageRow, popup.array_LangList);

            popup.toggle_AudioFx = MakeSwitchRow(card, "Toggle_AudioFx", CardCentreY - 55, "UIText_Setting_Sound");
            popup.toggle_BGM = MakeSwitchRow(card, "Toggle_BGM", CardCentreY - 195, "UIText_Setting_Music");

            // Under the card, apart from the child's switches: the grown-up's corner.
            Button& grownUps =
                MakeButton(root, "Button_GrownUps", Layout::Centered({0, -410}, {420, 120}), Color::FromHex(0xFFFFFF));
            MakeLabel(grownUps.Owner(), "Text_Caption", Layout::Fill(), "UIText_Setting_GrownUps", {.fontSize = 46});
            grownUps.onClick.AddListener(&popup, [&popup] { OpenGrownUpsThroughTheCheck(popup); });
        }};
}
