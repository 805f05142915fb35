#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteAtlas.h"
#include "quiz/Quiz.h"

// Upper and lower case: a to z, one letter a question. One case is shown,
// the child finds the other; the upper-case picture always keeps the
// question half's starting place and the lower-case one the answer half's.
class Quiz_Match : public Quiz {
public:
    std::shared_ptr<SpriteAtlas> atlas_Upper;
    std::shared_ptr<SpriteAtlas> atlas_Lower;
    // The given letter, inside "Text_Quiz"; the letter to find, inside the
    // letter of the single blank so the blank hides it until it opens.
    Ref<Image> img_quiz;
    Ref<Image> img_ans;

protected:
    void SetFields() override;
    void GenerateQuiz() override;
    int QuestionTotal() const override { return 26; }
    SaveConstData::Table LetterSet() const override { return SaveConstData::Alphabet; }
    float PauseBeforeNext() const override { return 4.5f; }
    // Both cases of the next letter: which half shows which is drawn later.
    std::vector<std::shared_ptr<Sprite>> NextPictures() const override;

private:
    Ref<GameObject> ans;
    Ref<GameObject> quizT;
    Vec2 position_ans;
    Vec2 position_quiz;
    // The letter index (0 = a) of each question, with practice on.
    std::vector<int> letterOrder;

    GameObject& Ans();
    GameObject& T_quiz();
    // The letter index of the question asked now (or next, once this one is solved).
    int Letter() const;
};
