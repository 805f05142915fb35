/*
 * Plays a run of neighbouring initials: SetFields draws the offset `ran` once per quiz, Initial()
 * moves one letter on as `quizCount` falls, and GenerateQuiz draws among the words with that
 * initial.
 */
#include "quiz/Quiz_WordEasy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Random.h"
#include "quiz/HearAgain.h"

Image* Quiz_WordEasy::Image_quiz() {
    if (!image_quiz)
        if (GameObject* board = OwnerScene().Find("Image_Quiz")) image_quiz = board->GetComponent<Image>();
    return image_quiz.Get();
}

void Quiz_WordEasy::SetFields() {
    Quiz::SetFields();
    // 0 to 19 keeps the whole run inside the alphabet: with 6 questions left the first index is 20
    // - ran, from 1 (b) to 20 (u), and with `ran` 0 the last question reaches 25 (z).
    ran = Random::Range(0, 20);
}

void Quiz_WordEasy::ShowQuizOnBoard(const std::string& quiz) {
    ShowPicture(Image_quiz(), atlas, quiz);
    if (HearAgain* hearAgain = HearAgainOn(Image_quiz())) hearAgain->SetWord(*this, quiz);
}

void Quiz_WordEasy::GenerateQuiz() {
    wordList.assign(SaveConstData::Words.begin(), SaveConstData::Words.end());
    const char initial = Initial();
    std::vector<std::string> candidates;
    for (const std::string& word : wordList)
        if (word.front() == initial) candidates.push_back(word);
    // Relies on the word list having at least one word for each initial asked; an empty list would
    // leave nothing to index.
    std::string word = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    ShowQuizOnBoard(word);
    quiz = CharArrayToStringArray(word);
    answer = CharArrayToStringArray(word);
    GenerateAnswer();
}

// Question 1 asks the letter at 20 - ran (b … u), each later one the next.
char Quiz_WordEasy::Initial() const { return SaveConstData::Lowercase[26 - quizCount - ran][0]; }

std::vector<std::shared_ptr<Sprite>> Quiz_WordEasy::NextPictures() const {
    std::vector<std::shared_ptr<Sprite>> pictures;
    if (!atlas) return pictures;
    const char initial = Initial();
    for (std::string_view word : SaveConstData::Words)
        if (word.front() == initial) pictures.push_back(atlas->GetSprite(std::string(word)));
    return pictures;
}

void Quiz_WordEasy::GenerateAnswer() {
    for (std::size_t i = 1; i < answer.size(); ++i) answer[i].clear();
}
