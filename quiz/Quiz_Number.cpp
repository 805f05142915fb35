/*
 * Leaves only the open letter to chance: word and numeral follow from Asked(), so NextPictures can
 * name the coming picture exactly.
 */
#include "quiz/Quiz_Number.h"

#include "engine/time/Random.h"
#include "quiz/HearAgain.h"

void Quiz_Number::ShowQuizOnBoard(const std::string& quiz) { ShowPicture(img_Number.Get(), atlas_Number, quiz); }

void Quiz_Number::GenerateQuiz() {
    const int i = Asked();
    std::string word(SaveConstData::Numbers[i]);
    ShowQuizOnBoard(std::to_string(i + 1));
    quiz = CharArrayToStringArray(word);
    answer = CharArrayToStringArray(word);
    GenerateAnswer();
    // The board shows the numeral; a tap on it says the number word.
    if (HearAgain* hearAgain = HearAgainOn(img_Number.Get())) hearAgain->SetWord(*this, word);
}

std::vector<std::shared_ptr<Sprite>> Quiz_Number::NextPictures() const {
    if (!atlas_Number) return {};
    return {atlas_Number->GetSprite(std::to_string(Asked() + 1))};
}

void Quiz_Number::GenerateAnswer() {
    level = 1;
    int length = static_cast<int>(answer.size());
    // Each pass empties one entry that is still filled, redrawing when it hits an empty one. For
    // "three" 5 - 1 = 4 passes leave one letter to find.
    for (int n = 0; n < length - level; ++n) {
        int j = Random::Range(0, length);
        while (answer[j].empty()) j = Random::Range(0, length);
        answer[j].clear();
    }
}
