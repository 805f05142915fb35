#pragma once
#include <memory>

#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "quiz/Quiz.h"

// The number words one to ten in order, the numeral on the board and one
// letter of the word missing.
class Quiz_Number : public Quiz {
public:
    // The numeral pictures, named "1" … "10", and where they are shown.
    std::shared_ptr<SpriteAtlas> atlas_Number;
    Ref<Image> img_Number;

    Quiz_Number() { type = Type::NUMBER; }

protected:
    void GenerateQuiz() override;
    int QuestionTotal() const override { return static_cast<int>(SaveConstData::Numbers.size()); }
    SaveConstData::Table LetterSet() const override { return SaveConstData::Lowercase; }
    std::vector<std::shared_ptr<Sprite>> NextPictures() const override;

private:
    int level = 1;  // letters of the word left open

    // The numeral "1" … "10".
    void ShowQuizOnBoard(const std::string& quiz);
    void GenerateAnswer();
    // The index into the number words of the question asked now (or next,
    // once this one is solved).
    int Asked() const { return static_cast<int>(SaveConstData::Numbers.size()) - quizCount; }
};
