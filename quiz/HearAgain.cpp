/*
 * Speaks the current question when its picture is tapped. SetWord or SetLetter stores what to say,
 * and `voice` tells the two apart: when it is empty, `item` is a whole word.
 */
#include "quiz/HearAgain.h"

#include "content/AudioFX_Manager.h"
#include "content/Narration_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "quiz/Quiz.h"

void HearAgain::Awake() {
    Button* button = Owner().GetComponent<Button>();
    if (!button) button = &Owner().AddComponent<Button>();
    button->onClick.AddListener(this, &HearAgain::OnClick_HearAgain);
}

void HearAgain::SetWord(Quiz& quiz, std::string word) {
    this->quiz = quiz;
    item = std::move(word);
    // Without this, a word set after a letter would be looked up as a letter.
    voice.reset();
}

void HearAgain::SetLetter(Quiz& quiz, PimoCharacter character, std::string letter) {
    this->quiz = quiz;
    item = std::move(letter);
    voice = character;
}

std::string HearAgain::ClipPath() const {
    // Built at the tap, so a language changed meanwhile picks its own voices.
    return voice ? Narration_Manager::AlphabetTTSPath(*voice, item) : "TTS/" + item;
}

void HearAgain::OnClick_HearAgain() {
    if (!quiz || item.empty() || !quiz->MayRepeatQuestion()) return;
    double now = OwnerScene().clock.Time();
    if (!Clock::IsDue(now, speakingUntil)) return;
    AudioFX_Manager* effects = AudioFX_Manager::Instance();
    if (!effects || !effects->IsOn()) return;
    float length = effects->PlayVoice(ClipPath());
    // A 1.5 s clip started at 10 s makes further taps do nothing until 11.5 s.
    speakingUntil = now + length;
}
