#pragma once
#include <memory>
#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "quiz/Block.h"
#include "quiz/PimoController.h"
#include "quiz/QuizRound.h"

// The letter blocks below the board. For each question it deals the letters
// to find among distinct distractors, hands every tap to the round, which
// decides it (the character jumps on every block a tap is taken for), lights
// up a block of the current letter after 5 s without finding it, and tells
// the quiz when the question's last letter has been tapped. A child who
// waits also hears the character say the letter to find (with the glow, then
// every 10 s without a tap, three times at most), and a refused tap gets a
// soft answer: the block wobbles and bumps, nothing else changes.
class Block_Manager : public Component {
public:
    using Letters = SaveConstData::Table;

    // The bump of a refused tap: quiet, under the voices and the effects.
    static constexpr float BumpVolume = 0.5f;

    // What a block shows now, for automation and tests.
    struct BlockView {
        GameObject* object = nullptr;
        std::string letter;
    };

    // The runner character.
    PimoController& Pimo();
    // The question now, the letters dealt and every tap's verdict.
    QuizRound& Round() { return round; }
    const QuizRound& Round() const { return round; }

    // Start of a quiz.
    void SetFields();
    // Arms the blocks for one question. An empty `answer` reports false at once.
    void Init(const QuizRound::Question& question, Letters alphabet, Callback<bool> OnComplete);
    // The same for a question given by its letters to find alone.
    void Init(const std::vector<std::string>& answers, Letters alphabet, Callback<bool> OnComplete);
    // The hint: a block of the current letter starts to glow, and the
    // spoken prompt becomes due.
    void TimeOver();
    // Gives the spoken prompt once it is due and the game is quiet.
    void Update() override;

    // From a question's last correct tap until the next question: every
    // block refuses taps.
    bool Changing() const { return round.Solved(); }
    // Whether `block` was the target of the latest tap taken and that tap was right.
    bool LandsRight(const Block& block) const;

    // The letter to tap now; "" between questions and before the first.
    std::string LetterToTap() const;
    // Whether a tap on a block would be taken now.
    bool TakesTaps();
    std::vector<BlockView> Blocks() const;

private:
    std::vector<Ref<Block>> blocks;
    QuizRound round;
    // The block glowing now, if any.
    Ref<Block> answerBlock;
    bool first = true;
    std::shared_ptr<AudioClip> bump_FX;
    bool promptOn = true;  // the settings' switch, read with each hint
    Ref<PimoController> pimoCache;
    Callback<bool> OnComplete;
    std::string question;  // the letters of the question, for error lines

    // Deals the letters and returns what each block shows, by index.
    std::vector<std::string> SettingBlocks(const std::vector<std::string>& answers, Letters alphabet);
    std::vector<std::string> MakeCandidate(const std::vector<std::string>& answers, Letters alphabet);
    void GoNextQuiz();
    // Puts the glow on the round's hint block.
    void ShowHint();
    void ClearHint();
    void OnClickBlock(Block& block);
    void AnswerRefused(Block& block);
    // Not over another voice, nor while the character jumps or reacts.
    void TrySpokenPrompt();
    int IndexOf(const Block& block) const;
    double Now();
};
