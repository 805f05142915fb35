#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/SaveConstData.h"
#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/figure/PicturesAhead.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "quiz/Block_Manager.h"
#include "quiz/QuizType.h"

class BackgroundWorker;
class Blank_Manager;
class HearAgain;
class Texture;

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
    // While a solved question is celebrated, the pictures the next one may
    // show are decoded on `worker`, so its first frame only uploads them. A
    // quiz in a window does so on the platform's worker from Init; headless
    // draws only for screenshots and leaves them to those.
    void DecodeNextPicturesOn(std::unique_ptr<BackgroundWorker> worker);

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
    // The sprites the next question may show, asked once the current one is
    // solved and before the next is drawn (no random draw may happen here:
    // the questions must stay those the clock's seed gives); none when the
    // kind cannot tell them yet.
    virtual std::vector<std::shared_ptr<Sprite>> NextPictures() const { return {}; }

    void BlockManagerComplete(bool normal);
    // Asks the next question, or ends the quiz after the last.
    void Set();
    // Shows the sprite `name` of `atlas` on the board at its own size.
    void ShowPicture(Image* board, const std::shared_ptr<SpriteAtlas>& atlas, const std::string& name);
    // The hear-again tap of the board's picture, when the template gives it one.
    static HearAgain* HearAgainOn(Component* picture);

    static std::vector<std::string> CharArrayToStringArray(std::string_view arr);

private:
    Callback<> onEndAction;
    Ref<Blank_Manager> blankManager;
    Ref<Block_Manager> blockManager;
    bool ended = false;
    std::unique_ptr<PicturesAhead> picturesAhead;
    std::vector<std::shared_ptr<Texture>> decodedAhead;  // for the question to come
    std::vector<std::shared_ptr<Texture>> shown;         // by the question now

    void ArmBlocks();
    void DecodeNextPictures();
    // Lets go of what was decoded for a question and is not shown by it.
    void DropPicturesPassedOver();
    void EndQuiz();
};
