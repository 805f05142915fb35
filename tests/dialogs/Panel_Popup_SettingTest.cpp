/*
 * Drives the settings popup with taps and follows each choice through to the screen, the stored
 * file and the sound managers. Opening reads the current choices into the switches and the
 * language box without storing anything; a tap then stores and applies its choice at once. Clicks
 * are counted throughout, since an extra one reveals that filling in a control was taken for a
 * choice by the player. Several tests start a second session over the same data folder, which
 * replaces the engine and scene, so the popup has to be placed again after each StartSession.
 */
#include <string>
#include <vector>

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "content/LocalizationManager.h"
#include "content/SettingInfo.h"
#include "dialogs/Panel_Popup_Setting.h"
#include "engine/audio/AudioClip.h"
#include "scene/DialogParts.h"
#include "scene/SettingPopupTemplate.h"
#include "tests/dialogs/DialogTest.h"

namespace {
// Ends in a slash so a child's path can follow. It is a plain pointer, so the other side of a +
// must be a std::string.
constexpr const char* Card = "Canvas/Panel_Popup_Setting/Image_Card/";

class Panel_Popup_SettingTest : public DialogTest {
protected:
    // A pointer and not a reference, because each new session needs a new popup.
    Panel_Popup_Setting* popup = nullptr;

    Panel_Popup_SettingTest() { PlacePopup(); }
    void PlacePopup() { popup = Place(SettingPopupTemplate()).GetComponent<Panel_Popup_Setting>(); }

    // A run on a device set to `language`, with nothing stored.
    void StartOnDevice(DeviceLanguage language) {
        // Comes first because it starts the engine with the device set to 23; an override set
        // before it would not last. The popup is placed last, when the language is already right.
        StartSession();
        Application::SetLanguageOverride(language);
        PlacePopup();
    }

    Dropdown& LanguageBox() { return *popup->dropdown_Language; }
    std::string TextOf(const std::string& path) { return Named(Card + path).GetComponent<Text>()->GetText(); }
    // Reads the look from which of the two children is active, and fails the test when both or
    // neither are.
    bool SwitchOn(const char* row) {
        bool on = scene->Find(Card + std::string(row) + "/Switch_On") != nullptr;
        EXPECT_NE(on, scene->Find(Card + std::string(row) + "/Switch_Off") != nullptr) << "exactly one look";
        return on;
    }
    bool Shown() const { return popup->Owner().GetComponent<CanvasGroup>()->alpha == 1; }
    // Opens the file anew each time, so it shows what was really written. Without the key the
    // result is empty, which equals neither true nor false.
    std::optional<bool> Stored(const char* key) { return SaveFile(dataFolder).LoadBool(key, "setting"); }
};
}  // namespace

TEST_F(Panel_Popup_SettingTest, OpensWithTheStoredChoicesAndClosesWithItsButton) {
    SettingInfo::Instance().Save_AudioFXState(true);
    // One choice on and one off, so a popup that mixed up the two rows would be noticed.
    SettingInfo::Instance().Save_BGMState(false);
    popup->Open();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Panel::openPanels(), std::vector<Panel*>{popup});
    EXPECT_TRUE(SwitchOn("Toggle_AudioFx"));
    EXPECT_FALSE(SwitchOn("Toggle_BGM"));
    EXPECT_EQ(Clicks(), 1);

    popup->Open();  // shown already: clicks and reads again, stacked once
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(Panel::openPanels().size(), 1u);

    Tap(Card + std::string("Button_Close"));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Panel::openPanels().empty());
    EXPECT_EQ(Clicks(), 3);
}

TEST_F(Panel_Popup_SettingTest, TheEffectsSwitchIsStoredAndAppliedAtOnceAndClicksOnlyWhileEffectsAreOn) {
    popup->Open();
    // Forgets the click of opening, so the counts below belong to the taps alone.
    AudioMixer::Instance().log.Clear();
    Tap(Card + std::string("Toggle_AudioFx"));  // off: the click still sounds, from before the tap
    EXPECT_FALSE(SwitchOn("Toggle_AudioFx"));
    EXPECT_EQ(Stored("AudioFXState"), false);
    EXPECT_FALSE(AudioFX_Manager::Instance()->IsOn());
    EXPECT_EQ(Clicks(), 1);

    Tap(Card + std::string("Toggle_BGM"));
    Tap(Card + std::string("Toggle_BGM"));
    Tap(Card + std::string("Toggle_AudioFx"));  // on: no click
    // Still the one from switching off: two taps on the music row and one on the effects row added
    // none.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Stored("AudioFXState"), true);
    EXPECT_TRUE(AudioFX_Manager::Instance()->IsOn());
}

TEST_F(Panel_Popup_SettingTest, TheMusicSwitchStopsTheMusicAtOnceAndStartsItAgain) {
    BGM_Manager& music = *BGM_Manager::Instance();
    music.Play(Resources::Load<AudioClip>("Audio_FX/BGM/bgm_lobby"), 0.5f);
    popup->Open();
    Tap(Card + std::string("Toggle_BGM"));
    EXPECT_FALSE(music.Audio().IsPlaying());
    EXPECT_EQ(Stored("BGMState"), false);
    EXPECT_FALSE(SwitchOn("Toggle_BGM"));
    // Play is not called again; the music resumes with the clip installed before.
    Tap(Card + std::string("Toggle_BGM"));
    EXPECT_TRUE(music.Audio().IsPlaying());
    EXPECT_EQ(Stored("BGMState"), true);
}

TEST_F(Panel_Popup_SettingTest, OpeningShowsTheLanguageOnScreenAndChangesNothing) {
    struct Case {
        DeviceLanguage current;
        int entry;
        const char* caption;
        const char* title;
    };
    // Each row gives the device's code, the dropdown entry, its caption and the popup's title.
    // Codes 22 and 99 have no entry of their own and show English, yet the current language must
    // keep its code.
    const Case cases[] = {{23, 0, "한국어", "설정"},
                          {10, 1, "English", "Settings"},
                          {20, 2, "Bahasa Indonesia", "Pengaturan"},
                          {22, 1, "English", "Settings"},   // Japanese: the texts are English
                          {99, 1, "English", "Settings"}};  // a code nobody knows
    for (const Case& c : cases) {
        StartOnDevice(c.current);
        // Entries 1 and 2 therefore change the dropdown's value on opening, and that change must
        // not count as a choice.
        ASSERT_EQ(LanguageBox().GetValue(), 0) << "a new dropdown starts on its first entry";
        popup->Open();
        EXPECT_EQ(LanguageBox().GetValue(), c.entry) << c.current;
        EXPECT_EQ(TextOf("Row_Language/Dropdown_Language/Text_Caption"), c.caption) << c.current;
        EXPECT_EQ(TextOf("Text_Title"), c.title) << c.current;
        EXPECT_EQ(LocalizationManager::Instance().CurLanguage(), c.current) << "not changed by opening";
        // The click is the one of opening. The count starts afresh with each session, so the cases
        // do not add up.
        EXPECT_EQ(Clicks(), 1) << "one click, no second one: " << c.current;
        EXPECT_FALSE(std::filesystem::exists(dataFolder / "setting")) << "nothing stored by opening";
    }
}

TEST_F(Panel_Popup_SettingTest, ChoosingALanguageReTextsTheLabelsAndLastsIntoTheNextSession) {
    popup->Open();
    Tap(Card + std::string("Row_Language/Dropdown_Language"));
    ASSERT_TRUE(LanguageBox().IsExpanded());
    // One click for the popup and one for the list.
    EXPECT_EQ(Clicks(), 2) << "the list's opening clicks";
    // The item's name is made of its index, counted from 0, and its caption.
    Tap("Dropdown List/Item 2: Bahasa Indonesia");
    EXPECT_FALSE(LanguageBox().IsExpanded());
    EXPECT_EQ(Clicks(), 3);
    EXPECT_EQ(TextOf("Text_Title"), "Pengaturan");
    EXPECT_EQ(TextOf("Toggle_AudioFx/Text_Sound"), "Efek Suara");
    EXPECT_EQ(TextOf("Row_Language/Text_Language"), "Bahasa");
    EXPECT_EQ(SaveFile(dataFolder).LoadInt("LanguageState", "setting"), 20);

    // The same language again is no change: nothing more is said or stored.
    Tap(Card + std::string("Row_Language/Dropdown_Language"));
    Tap("Dropdown List/Item 2: Bahasa Indonesia");
    // Only the list's opening adds a click to the three before; the repeated choice is silent.
    EXPECT_EQ(Clicks(), 4);

    // The device is set to Korean again, so Indonesian texts can only come from the stored 20.
    StartSession();
    PlacePopup();
    popup->Open();
    EXPECT_EQ(TextOf("Text_Title"), "Pengaturan");
    EXPECT_EQ(LanguageBox().GetValue(), 2);
}

TEST_F(Panel_Popup_SettingTest, TheBackKeyClosesThePopupWithItsOpenList) {
    popup->Open();
    Tap(Card + std::string("Row_Language/Dropdown_Language"));
    ASSERT_TRUE(LanguageBox().IsExpanded());
    Panel::CloseLastPanel();
    // The list lies outside the popup in the scene, and this frame lets its removal finish before
    // Find looks for it.
    scene->Frame(Clock::DefaultStep);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(scene->Find("Dropdown List"), nullptr);
    EXPECT_EQ(Clicks(), 3) << "opening, the list, closing";
}

TEST_F(Panel_Popup_SettingTest, AHiddenPopupLetsPressesThrough) {
    int below = 0;
    Button& button = MakeButton(*canvas, "Below", Layout::Fill(), {});
    button.onClick.AddListener(&button, [&below] { ++below; });
    button.Owner().SetSiblingIndex(0);
    // The hidden popup is still active and only invisible, so Named finds the switch; the tap at
    // its centre must reach the button beneath.
    Tap(Card + std::string("Toggle_AudioFx"));
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(SwitchOn("Toggle_AudioFx")) << "untouched while hidden";
    popup->Open();
    TapAt({100, 100});
    // The press lands beside the card, but the open popup catches it, so the count stays at 1.
    EXPECT_EQ(below, 1);
}

TEST_F(Panel_Popup_SettingTest, TheOpenLanguageListLiesOnTheCard) {
    popup->Open();
    Tap(Card + std::string("Row_Language/Dropdown_Language"));
    ASSERT_TRUE(LanguageBox().IsExpanded());
    const GameObject& card = Named("Canvas/Panel_Popup_Setting/Image_Card");
    const Vec2 centre = card.Transform().WorldCenter() + Vec2{0, CardCentreY};
    GameObject& list = *scene->Find("Dropdown List");
    ASSERT_EQ(list.Children().size(), 4u) << "the backdrop and three languages";
    for (const GameObject* item : list.Children()) {
        if (item->name == "List Backdrop") continue;
        const RectTransform& rect = item->Transform();
        // The item's corners are taken into world space so they can be compared with the card's
        // centre.
        const Vec2 low = rect.WorldMatrix().Apply(rect.LocalMin()), high = rect.WorldMatrix().Apply(rect.LocalMax());
        // Only the lowest y and the highest x are held to the card, the sides where a list that
        // opens downwards at the right would leave it.
        EXPECT_GE(low.y, centre.y - CardHalfHeight) << item->name;
        EXPECT_LE(high.x, centre.x + CardHalfWidth) << item->name;
    }
}
