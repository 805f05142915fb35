/*
 * Leads the quiz from question to question. Init sets up the managers and the first question; for
 * each one the slots are laid out first and the blocks armed after. The blocks report back to
 * BlockManagerComplete, which lowers `quizCount` and, after a pause, calls Set for the next
 * question or, at zero, the end. Pictures for the coming question are decoded during that pause.
 */
#include "quiz/Quiz.h"

#include <algorithm>
#include <stdexcept>

#include "content/Narration_Manager.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Texture.h"
#include "engine/time/BackgroundWorker.h"
#include "quiz/Blank_Manager.h"
#include "quiz/HearAgain.h"

Blank_Manager& Quiz::BlankMng() {
    if (!blankManager)
        if (GameObject* ans = OwnerScene().Find("Ans")) blankManager = ans->GetComponent<Blank_Manager>();
    if (!blankManager) throw std::logic_error("The mission has no Blank_Manager on an active \"Ans\"");
    return *blankManager;
}

Block_Manager& Quiz::BlockMng() {
    if (!blockManager) blockManager = OwnerScene().FindObjectOfType<Block_Manager>();
    if (!blockManager) throw std::logic_error("The mission has no Block_Manager");
    return *blockManager;
}

void Quiz::Init(Callback<> onEndAction) {
    this->onEndAction = std::move(onEndAction);
    // A worker given beforehand through DecodeNextPicturesOn is kept. Headless runs create none,
    // and the picture steps then return at once.
    if (!picturesAhead && !Application::IsHeadless()) DecodeNextPicturesOn(BackgroundWorker::Make());
    SetFields();
    GenerateQuiz();
    BlankMng().Init(quiz, answer, type);
    ArmBlocks();
    if (picturesAhead) picturesAhead->PrepareHitTests(Owner());
}

void Quiz::SetFields() {
    quiz = {""};
    answer = {""};
    BlockMng().SetFields();
    BlankMng().SetFields();
    // Counts the questions still to be solved, the current one included.
    quizCount = QuestionTotal();
}

void Quiz::ShowPicture(Image* board, const std::shared_ptr<SpriteAtlas>& atlas, const std::string& name) {
    if (!board) return;
    board->sprite = atlas ? atlas->GetSprite(name) : nullptr;
    board->SetNativeSize();
    // Recorded as in use, so DropPicturesPassedOver spares its pixels.
    if (board->sprite) shown.push_back(board->sprite->texture);
}

void Quiz::DecodeNextPicturesOn(std::unique_ptr<BackgroundWorker> worker) {
    picturesAhead = std::make_unique<PicturesAhead>(OwnerScene().mainThread, std::move(worker));
}

void Quiz::DecodeNextPictures() {
    // After the last solved question the count is 0 and there is nothing to prepare.
    if (!picturesAhead || quizCount == 0) return;
    for (const std::shared_ptr<Sprite>& sprite : NextPictures())
        if (sprite && sprite->texture) decodedAhead.push_back(sprite->texture);
    picturesAhead->Prepare(decodedAhead);
}

void Quiz::DropPicturesPassedOver() {
    if (!picturesAhead) return;
    picturesAhead->DropPending();
    // `shown` must already hold the new question's textures, or pixels about to be drawn would be
    // released.
    for (const std::shared_ptr<Texture>& texture : decodedAhead)
        if (std::find(shown.begin(), shown.end(), texture) == shown.end()) texture->ReleasePixels();
    decodedAhead.clear();
}

void Quiz::ArmBlocks() {
    // The number counts from 0: with 10 questions and 10 left it is 0, and after the first is
    // solved it is 1.
    QuizRound::Question question{type, QuestionTotal() - quizCount, quiz, answer};
    BlockMng().Init(question, LetterSet(), Callback<bool>(this, &Quiz::BlockManagerComplete));
}

QuizRound& Quiz::Round() { return BlockMng().Round(); }

void Quiz::BlockManagerComplete(bool normal) {
    // The question had nothing to find. `quizCount` stays as it is, so another question takes its
    // place at once, without a pause.
    if (!normal) {
        Set();
        return;
    }
    --quizCount;
    DecodeNextPictures();
    Invoke("Set", PauseBeforeNext(), this, &Quiz::Set);
}

void Quiz::Set() {
    if (quizCount == 0) {
        EndQuiz();
        return;
    }
    // Emptied before GenerateQuiz, so that it lists only pictures shown since then.
    shown.clear();
    GenerateQuiz();
    DropPicturesPassedOver();
    BlankMng().Init(quiz, answer);
    // Comes last because an empty answer makes it call Set again before it returns.
    ArmBlocks();
}

void Quiz::EndQuiz() {
    // Makes a repeated call harmless: the cheer and `onEndAction` happen once.
    if (ended) return;
    ended = true;
    BlockMng().Round().Close();
    PimoController& pimo = BlockMng().Pimo();
    // The cheer shows the praise bubble, which picks the line the success
    // voice then speaks: this order is fixed.
    pimo.MissionCompleteAnimation();
    if (Narration_Manager* narration = Narration_Manager::Instance()) narration->PlaySuccessNarration(pimo.character);
    onEndAction();
}

// False from the last correct tap until the next question, and during a jump or reaction, when the
// character may be speaking.
bool Quiz::MayRepeatQuestion() { return !ended && !BlockMng().Changing() && BlockMng().Pimo().animation_end; }

HearAgain* Quiz::HearAgainOn(Component* picture) {
    return picture ? picture->Owner().GetComponent<HearAgain>() : nullptr;
}

Quiz::View Quiz::CurrentView() {
    Block_Manager& blocks = BlockMng();
    // The third value is the question's number from 0; once all are solved it equals the total.
    return View{type,
                quizCount,
                QuestionTotal() - quizCount,
                quiz,
                answer,
                blocks.LetterToTap(),
                !ended && blocks.TakesTaps(),
                ended,
                blocks.Blocks()};
}

std::vector<std::string> Quiz::CharArrayToStringArray(std::string_view arr) {
    std::vector<std::string> letters;
    // One string for each char: "cat" gives "c", "a", "t", and an empty view an empty list.
    // Letters must therefore be single bytes.
    for (char c : arr) letters.emplace_back(1, c);
    return letters;
}
