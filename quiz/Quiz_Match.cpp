/*
 * Asks each letter as a pair of cases: GenerateQuiz draws which case is given, then places the two
 * halves and their pictures to match. SetFields has to run first, because it stores the halves'
 * starting places; each question takes its x from these, not from where the last one left the
 * halves. Letter() derives the letter from `quizCount` alone, without a draw, so NextPictures and
 * GenerateQuiz agree as long as the count is the same for both.
 */
#include "quiz/Quiz_Match.h"

#include "content/ProgressRecord.h"
#include "content/SettingInfo.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"
#include "quiz/Blank_Manager.h"
#include "quiz/HearAgain.h"

GameObject& Quiz_Match::Ans() {
    // The Ref keeps what was found, so the scene is searched only while it is empty.
    if (!ans)
        if (auto* blanks = OwnerScene().FindObjectOfType<Blank_Manager>()) ans = &blanks->Owner();
    if (!ans) throw std::logic_error("The match quiz has no answer half (a Blank_Manager)");
    return *ans;
}

GameObject& Quiz_Match::T_quiz() {
    if (!quizT) quizT = OwnerScene().Find("Text_Quiz");
    if (!quizT) throw std::logic_error("The match quiz has no question half \"Text_Quiz\"");
    return *quizT;
}

void Quiz_Match::SetFields() {
    Quiz::SetFields();
    position_ans = Ans().Transform().localPosition;
    position_quiz = T_quiz().Transform().localPosition;
    // Practice asks the letters the child finds hardest first; otherwise a to z.
    letterOrder.clear();
    if (SettingInfo::Instance().Load_PracticeState()) letterOrder = ProgressRecord::Instance().HardestFirst();
}

int Quiz_Match::Letter() const {
    // 26 questions left give index 0 (a), 1 left gives 25 (z). With practice on, the same number
    // picks from `letterOrder`, which then needs an entry for each question.
    const int asked = 26 - quizCount;
    return letterOrder.empty() ? asked : letterOrder[asked];
}

std::vector<std::shared_ptr<Sprite>> Quiz_Match::NextPictures() const {
    const int i = Letter();
    std::vector<std::shared_ptr<Sprite>> pictures;
    if (atlas_Upper) pictures.push_back(atlas_Upper->GetSprite(std::string(SaveConstData::Uppercase[i])));
    if (atlas_Lower) pictures.push_back(atlas_Lower->GetSprite(std::string(SaveConstData::Lowercase[i])));
    return pictures;
}

void Quiz_Match::GenerateQuiz() {
    quiz = {""};
    answer = {""};
    const int i = Letter();
    std::string lower(SaveConstData::Lowercase[i]);
    std::string upper(SaveConstData::Uppercase[i]);
    RectTransform& answerHalf = Ans().Transform();
    RectTransform& questionHalf = T_quiz().Transform();
    if (Random::Range(0, 2) == 0) {
        // Lower case given: the halves swap, and both take the answer half's height.
        quiz[0] = lower;
        questionHalf.localPosition = {position_ans.x, answerHalf.localPosition.y};
        ShowPicture(img_ans.Get(), atlas_Upper, upper);
        answer[0] = upper;
        // The question half already has the answer half's height here, so only x changes; with the
        // two moves the other way round both would take the question half's height.
        answerHalf.localPosition = {position_quiz.x, questionHalf.localPosition.y};
        ShowPicture(img_quiz.Get(), atlas_Lower, lower);
    } else {
        answer[0] = lower;
        answerHalf.localPosition = {position_ans.x, answerHalf.localPosition.y};
        ShowPicture(img_ans.Get(), atlas_Lower, lower);
        quiz[0] = upper;
        questionHalf.localPosition = {position_quiz.x, questionHalf.localPosition.y};
        ShowPicture(img_quiz.Get(), atlas_Upper, upper);
    }
    if (HearAgain* hearAgain = HearAgainOn(img_quiz.Get()))
        hearAgain->SetLetter(*this, BlockMng().Pimo().character, quiz[0]);
}
