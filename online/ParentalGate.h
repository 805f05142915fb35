#pragma once
#include <array>
#include <string>

#include "dialogs/Panel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// A grown-up's check before an address takes the player out of the game:
// the panel names a number in words and shows three numerals; only the
// right one opens the address. A child who cannot read yet cannot pass it,
// a parent does at once. Closing it (its cross, the back key, a wrong
// numeral) opens nothing.
class ParentalGate : public Panel {
public:
    static constexpr int choiceCount = 3;

    // Off only in a build not meant for children (the settings file says so).
    bool required = true;

    Ref<Text> txt_question;
    std::array<Ref<Text>, choiceCount> txt_choices;

    // How every address leaves the game: one the system may not open is
    // refused at once; otherwise, with the check required, the scene's gate
    // asks first; without a gate in the scene nothing is opened.
    static void OpenURL(const std::string& url);

    // Shows a new question for `url`, replacing one still asked.
    void Ask(std::string url);
    bool IsAsking() const { return !pendingURL.empty(); }
    const std::string& PendingURL() const { return pendingURL; }
    // What the right numeral does; for the automation too.
    void Pass();
    // Bound to the three numeral buttons.
    void OnClick_Choice(int index);
    void Close() override;

private:
    std::string pendingURL;
    std::array<int, choiceCount> numbers{};
    int answer = 0;

    void NewQuestion();
};
