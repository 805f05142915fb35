/*
 * Draws from the whole word list and marks each pick in `used`, which SetFields clears for a new
 * quiz. `answer` stays a full copy of `quiz`, which is what leaves each letter open.
 */
#include "quiz/Quiz_WordHard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"
#include "quiz/HearAgain.h"

Image* Quiz_WordHard::Image_quiz() {
    if (!image_quiz)
        if (GameObject* board = OwnerScene().Find("Image_Quiz")) image_quiz = board->GetComponent<Image>();
    return image_quiz.Get();
}

void Quiz_WordHard::SetFields() {
    Quiz::SetFields();
    used.assign(SaveConstData::Words.size(), false);
}

void Quiz_WordHard::ShowQuizOnBoard(const std::string& quiz) {
    ShowPicture(Image_quiz(), atlas, quiz);
    if (HearAgain* hearAgain = HearAgainOn(Image_quiz())) hearAgain->SetWord(*this, quiz);
}

void Quiz_WordHard::GenerateQuiz() {
    int words = static_cast<int>(SaveConstData::Words.size());
    // Redraws until an unmarked word turns up, so the list must hold at least as many words as
    // there are questions.
    int a = Random::Range(0, words);
    while (used[a]) a = Random::Range(0, words);
    used[a] = true;
    std::string word(SaveConstData::Words[a]);
    ShowQuizOnBoard(word);
    quiz = CharArrayToStringArray(word);
    answer = CharArrayToStringArray(word);
}
