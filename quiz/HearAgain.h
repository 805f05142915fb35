#pragma once
#include <optional>
#include <string>

#include "content/PimoCharacter.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Quiz;

// For children who cannot read yet: a tap on the board's picture speaks the
// question again — the word, or the given letter in the character's voice.
// One clip at a time, only while the quiz says the board is quiet, and
// nothing with sound effects off. The tap changes nothing else.
class HearAgain : public Component {
public:
    // What the next taps say, set by the quiz with each question.
    void SetWord(Quiz& quiz, std::string word);
    void SetLetter(Quiz& quiz, PimoCharacter character, std::string letter);

    void OnClick_HearAgain();

    // Taps reach it through a button on its own object, made if missing.
    void Awake() override;

private:
    Ref<Quiz> quiz;
    std::string item;
    std::optional<PimoCharacter> voice;  // set: a letter in that voice
    double speakingUntil = 0;

    std::string ClipPath() const;
};
