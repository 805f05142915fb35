#pragma once
#include <deque>
#include <string>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "quiz/Block.h"
#include "quiz/PimoController.h"

// The letter blocks below the board. For each question it deals the letters
// to find among distinct distractors, takes taps one letter at a time (the
// character jumps on every tapped block), lights up the current letter's
// block after 5 s without finding it, and tells the quiz when the question's
// last letter has been tapped.
class Block_Manager : public Component {
public:
    using Letters = SaveConstData::Table;

    // What a block shows now, for automation and tests.
    struct BlockView {
        GameObject* object = nullptr;
        std::string letter;
    };

    // From a question's last correct tap until the next question: every
    // block refuses taps.
    bool changing = false;

    // The runner character.
    PimoController& Pimo();

    // Start of a quiz.
    void SetFields();
    // Arms the blocks for one question. An empty `answers` reports false at once.
    void Init(const std::vector<std::string>& answers, Letters alphabet, Callback<bool> OnComplete);
    bool CheckAnswer(Block& select);
    // The hint: the current letter's block starts to glow.
    void TimeOver();

    // The letter to tap now; "" between questions and before the first.
    std::string LetterToTap() const;
    // Whether a tap on a block would be taken now.
    bool TakesTaps();
    std::vector<BlockView> Blocks() const;

private:
    std::vector<Ref<Block>> blocks;
    std::deque<std::string> answers;
    Ref<Block> answerBlock;
    std::string curAnswer;
    bool first = true;
    Ref<PimoController> tc;
    Callback<bool> OnComplete;
    std::string question;  // the letters of the question, for error lines

    void SettingBlocks(Letters alphabet);
    std::vector<std::string> MakeCandidate(Letters alphabet);
    void GoNextQuiz();
    void OnClickBlock(Block& block);
};
