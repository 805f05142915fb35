#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/time/Routine.h"
#include "quiz/Blank.h"
#include "quiz/QuizType.h"

// The row of letter slots on the board. Lays out each question from its
// `quiz`/`answer` pair, opens the open slots one by one as the flying letter
// arrives, and celebrates and speaks a finished word.
class Blank_Manager : public Component {
public:
    // The open slot the next correct letter fills.
    Ref<Blank> curBlank;

    // Once per quiz start: the shine and the sounds.
    void SetFields();
    // The first question; records the kind for the rest of the quiz.
    void Init(const std::vector<std::string>& quiz, const std::vector<std::string>& answers, QuizType quiz_type);
    // Every later question.
    void Init(const std::vector<std::string>& quiz, const std::vector<std::string>& answers);
    // The flying letter has reached `curBlank`.
    void OpenBlank();

protected:
    // Speaks the word once, from "TTS/" + the word.
    virtual void PlayTTS();

private:
    std::vector<Ref<Blank>> blanks;
    std::deque<Ref<Blank>> blanks_ans;
    QuizType type = QuizType::MATCH;
    std::vector<std::string> quiz;
    Ref<ParticleSystem> particle_Correct;
    // Entry r is played when r open slots are still waiting: the last slot of
    // a word always sounds the highest note.
    std::vector<std::shared_ptr<AudioClip>> blankOpen_FXs;
    std::shared_ptr<AudioClip> correct_FX;
    std::string tts;

    // Taken once, at the first layout, so it must find every slot active.
    const std::vector<Ref<Blank>>& Blanks();
    void Layout(const std::vector<std::string>& answers);
    void InstantiateBlanks(int index, const std::string& quiz, const std::string& answer);
    void OffBlanksImage();
    void InvokeParticlePlay();
    Routine SpeakWord();
    std::string Word() const;
};
