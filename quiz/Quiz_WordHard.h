#pragma once
#include <memory>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "quiz/Quiz.h"

// Five words at random without repeats; every letter is open, shown
// faintly, and found in the order of the word.
class Quiz_WordHard : public Quiz {
public:
    // The word pictures, one sprite per word, named by the word.
    std::shared_ptr<SpriteAtlas> atlas;

    Quiz_WordHard() { type = Type::WORDHARD; }

protected:
    void SetFields() override;
    void GenerateQuiz() override;
    int QuestionTotal() const override { return 5; }
    SaveConstData::Table LetterSet() const override { return SaveConstData::Lowercase; }

private:
    Ref<Image> image_quiz;

    Image* Image_quiz();
    // The word's picture, and the word for a tap on it.
    void ShowQuizOnBoard(const std::string& quiz);
};
