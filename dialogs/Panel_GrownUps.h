#pragma once
#include <array>

#include "dialogs/Panel.h"
#include "dialogs/ToggleBtn.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The grown-up's corner, behind the grown-up's check: how well the child
// knows each letter (never seen, practising, known), the words spelled with
// their pictures, the minutes played on each of the last seven days, the
// spoken-prompt and practice switches, and "start again", which clears the record after a yes.
// Everything shown is read from the progress record at each opening.
class Panel_GrownUps : public Panel {
public:
    static constexpr int letterCount = 52;  // A to Z, then a to z
    static constexpr int wordSlots = 16;
    static constexpr int dayCount = 7;
    static constexpr float barHeight = 190;  // the tallest day's bar

    std::array<Ref<Image>, letterCount> img_letters;
    std::array<Ref<Image>, wordSlots> img_words;
    std::array<Ref<Text>, wordSlots> txt_words;
    std::array<Ref<Image>, dayCount> img_bars;
    std::array<Ref<Text>, dayCount> txt_minutes;
    std::array<Ref<Text>, dayCount> txt_days;
    Ref<ToggleBtn> toggle_SpokenPrompt;
    Ref<ToggleBtn> toggle_Practice;

    void Awake() override;
    void Open() override;
    void Close() override;

    // Bound to the start-again button.
    void OnClick_StartAgain();

    // The colour of each state of knowing a letter.
    static Color NeverSeenColor() { return Color::FromHex(0xE4E4EC); }
    static Color PractisingColor() { return Color::FromHex(0xFFD449); }
    static Color KnownColor() { return Color::FromHex(0x7BD389); }

private:
    void Refresh();
    void ShowLetters();
    void ShowWords();
    void ShowDays();
    void OnValueChanged_SpokenPrompt();
    void OnValueChanged_Practice();
    void OnSelectStartAgain(bool yes);
};
