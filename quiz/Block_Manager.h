#pragma once
#include <string>
#include <vector>

#include "content/SaveConstData.h"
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
// the quiz when the question's last letter has been tapped.
class Block_Manager : public Component {
public:
    using Letters = SaveConstData::Table;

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
    // The hint: a block of the current letter starts to glow.
    void TimeOver();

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
    Ref<PimoController> tc;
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
    int IndexOf(const Block& block) const;
    double Now();
};
