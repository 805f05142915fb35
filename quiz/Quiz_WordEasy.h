#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "quiz/Quiz.h"

// Six words whose initials are six letters in a row, from a random letter
// between b and u on; only the initial is open.
class Quiz_WordEasy : public Quiz {
public:
    // The word pictures, one sprite per word, named by the word.
    std::shared_ptr<SpriteAtlas> atlas;

    Quiz_WordEasy() { type = Type::WORDEASY; }

protected:
    void SetFields() override;
    void GenerateQuiz() override;
    int QuestionTotal() const override { return 6; }
    SaveConstData::Table LetterSet() const override { return SaveConstData::Lowercase; }
    // Every word with the next question's initial: it draws one of them.
    std::vector<std::shared_ptr<Sprite>> NextPictures() const override;

private:
    int ran = 0;  // the alphabet offset, 0..19
    Ref<Image> image_quiz;
    std::vector<std::string> wordList;

    Image* Image_quiz();
    // The word's picture, and the word for a tap on it.
    void ShowQuizOnBoard(const std::string& quiz);
    void GenerateAnswer();
    // The initial the question asked now (or next, once this one is solved) starts with.
    char Initial() const;
};
