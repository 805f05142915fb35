#pragma once
#include <array>
#include <string>

#include "dialogs/Panel.h"
#include "engine/core/Callback.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A grown-up's check before an address takes the player out of the game, and
// before the grown-up's corner: the panel asks for three numbers in a given
// order, each named as a sum in words ("four plus three"), among nine numeral
// buttons. A grown-up reads it at once; a child who cannot read yet, or taps
// at random, does not get through: one ordered entry of 8 x 8 x 8 possible
// (the numbers run from 2 to 9, two addends each) passes, so chance passes
// one entry in 512 at best and a tapper at random one in 729. A wrong numeral
// clears the entry and asks new numbers; after three wrong entries the check
// closes. Closing it (its cross, the back key) opens nothing.
class ParentalGate : public Panel {
public:
    static constexpr int buttonCount = 9;  // the numerals 1 to 9
    static constexpr int entryLength = 3;
    static constexpr int smallestAsked = 2;  // the smallest sum of two addends from one
    static constexpr int failedEntriesAllowed = 3;

    // Off only in a build not meant for children (the settings file says so).
    bool required = true;

    Ref<Text> txt_question;
    // The numbers entered so far, as dots.
    Ref<Text> txt_entry;

    // How every address leaves the game: one the system may not open is
    // refused at once; otherwise, with the check required, the scene's gate
    // asks first; without a gate in the scene nothing is opened.
    static void OpenURL(const std::string& url);

    // Shows a new question for `url`, replacing one still asked.
    void Ask(std::string url);
    // The same check in front of something inside the game.
    void AskFor(Callback<> onPassed);
    bool IsAsking() const { return asking; }
    // The address waiting for the check; empty when it guards something else.
    const std::string& PendingURL() const { return pendingURL; }
    // The numbers to enter, in order.
    const std::array<int, entryLength>& Asked() const { return numbers; }
    // What the right entry does; for the automation too.
    void Pass();
    // Bound to the nine numeral buttons: `numeral` 1 to 9.
    void OnClick_Numeral(int numeral);
    void Close() override;

private:
    bool asking = false;
    std::string pendingURL;
    Callback<> onPassed;
    std::array<int, entryLength> numbers{};
    int entered = 0;
    int failedEntries = 0;

    void BeginAsking();
    void NewQuestion();
    void ShowEntry();
    void Stop();
};
