#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "quiz/Block_Manager.h"
#include "quiz/QuizType.h"

class Blank_Manager;
class HearAgain;

// A mission's quiz: asks its questions one after another through the blanks
// and the blocks, and once the last one is solved lets the character cheer,
// speaks the praise line and calls the mission back. The kinds say how many
// questions, how one is drawn, what the board shows and which letters the
// blocks are dealt from.
class Quiz : public Component {
public:
    using Type = QuizType;

    // What the quiz shows and takes now, for automation and tests.
    struct View {
        Type kind = Type::MATCH;
        int quizCount = 0;       // questions left, the current one included
        int questionNumber = 0;  // 0-based
        std::vector<std::string> quiz;
        std::vector<std::string> answer;
        std::string letterToTap;  // "" when no letter is asked for
        bool takesTaps = false;
        bool ended = false;
        std::vector<Block_Manager::BlockView> blocks;
    };

    // The kind; each kind starts with its own.
    Type type = Type::MATCH;

    // The entry point: asks the first question; `onEndAction` runs once,
    // after the last.
    void Init(Callback<> onEndAction);

    View CurrentView();
    // The question now and every tap's verdict; a listener set on it before
    // Init hears the first question too.
    QuizRound& Round();
    // Whether the question may be spoken again now: not while the character
    // jumps or reacts, nor between a solved question and the next.
    bool MayRepeatQuestion();

protected:
    int quizCount = 0;
    std::vector<std::string> quiz;
    std::vector<std::string> answer;
    std::vector<bool> used;

    Blank_Manager& BlankMng();
    Block_Manager& BlockMng();

    // The kind's own state at quiz start; the base prepares the managers
    // and the question count.
    virtual void SetFields();
    // Fills `quiz` and `answer` and updates the board.
    virtual void GenerateQuiz() = 0;
    virtual int QuestionTotal() const = 0;
    // The letters the blocks are dealt from.
    virtual SaveConstData::Table LetterSet() const = 0;
    // From a question's last correct tap to the next question.
    virtual float PauseBeforeNext() const { return 5.5f; }

    void BlockManagerComplete(bool normal);
    // Asks the next question, or ends the quiz after the last.
    void Set();
    // Shows the sprite `name` of `atlas` on the board at its own size.
    static void ShowPicture(Image* board, const std::shared_ptr<SpriteAtlas>& atlas, const std::string& name);
    // The hear-again tap of the board's picture, when the template gives it one.
    static HearAgain* HearAgainOn(Component* picture);

    static std::vector<std::string> CharArrayToStringArray(std::string_view arr);

private:
    Callback<> onEndAction;
    Ref<Blank_Manager> blankManager;
    Ref<Block_Manager> blockManager;
    bool ended = false;

    void ArmBlocks();
    void EndQuiz();
};
