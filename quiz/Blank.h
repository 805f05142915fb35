#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "quiz/QuizType.h"

// One letter slot of the answer row: given (the letter shown), open (a box
// with the letter hidden) or opened (the letter revealed), and pulsing while
// a finished word is celebrated.
class Blank : public Component {
public:
    // `quiz` true: open, waiting for `alphabet`; false: given, showing it.
    void Set(bool quiz, const std::string& alphabet, QuizType type);
    void OpenAnswer();
    void PlayTextAnimation();
    // Back to the resting size, paused.
    void StopTextAnimation();

    // The box: the first direct child "Image_Value"; the letter: "Text_Value".
    Image* ImgBlank();
    Text* T_ans();

    void Awake() override;
    void OnEnable() override;

private:
    Ref<Image> image_blank;
    Tween tween;
    Ref<Text> ta;
    Ref<ParticleSystem> particle;

    // The match kind's letter picture inside the letter object, if any; it
    // is hidden and revealed instead of the text.
    Image* LetterPicture();
};
