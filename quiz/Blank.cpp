/*
 * Shows one letter position and switches it between given, hidden and revealed. Set chooses the
 * state, and OpenAnswer reveals whichever Set hid, the letter's picture or its text, so both ask
 * LetterPicture first. The child components are looked up by name on first use and kept, and the
 * pulse made in OnEnable is only played and rewound afterwards.
 */
#include "quiz/Blank.h"

#include "engine/core/GameObject.h"

namespace {
// The first child of that name decides: if it lacks the component the result is null, and later
// children are not tried.
template <class T>
T* DirectChildComponent(const GameObject& object, std::string_view name) {
    for (GameObject* child : object.Children())
        if (child->name == name) return child->GetComponent<T>();
    return nullptr;
}
}  // namespace

Image* Blank::ImgBlank() {
    if (!image_blank) image_blank = DirectChildComponent<Image>(Owner(), "Image_Value");
    return image_blank.Get();
}

Text* Blank::T_ans() {
    if (!ta) ta = DirectChildComponent<Text>(Owner(), "Text_Value");
    return ta.Get();
}

Image* Blank::LetterPicture() {
    Text* letter = T_ans();
    return letter ? letter->Owner().GetComponentInChildren<Image>(true) : nullptr;
}

void Blank::Awake() { particle = Owner().GetComponentInChildren<ParticleSystem>(true); }

void Blank::OnEnable() {
    // Made once, the first time the blank is live, and kept paused until a
    // finished word makes the letters pulse.
    if (tween.IsActive()) return;
    if (Text* letter = T_ans()) {
        tween = letter->Transform().ScaleTo(1.5f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        tween.Pause();
    }
}

void Blank::Set(bool quiz, const std::string& alphabet, QuizType type) {
    if (particle) particle->Stop();
    Text* letter = T_ans();
    Image* box = ImgBlank();
    if (!quiz) {
        if (box) box->SetEnabled(false);
        if (letter) {
            letter->color = Color{1, 1, 1, 1};
            letter->SetText(alphabet);
        }
        return;
    }
    if (box) box->SetEnabled(true);
    if (!letter) return;
    letter->SetText(alphabet);
    // Hiding works through alpha, so the letter is already in place when it is revealed. With a
    // picture only the picture is hidden; without one, WORDHARD leaves the text faintly visible at
    // 0.3 and other types hide it fully.
    if (Image* picture = LetterPicture())
        picture->color = Color{1, 1, 1, 0};
    else
        letter->color = Color{1, 1, 1, type == QuizType::WORDHARD ? 0.3f : 0.0f};
}

void Blank::OpenAnswer() {
    if (Image* picture = LetterPicture())
        picture->color = Color{1, 1, 1, 1};
    else if (Text* letter = T_ans())
        letter->color = Color{1, 1, 1, 1};
    if (particle) particle->Play();
}

void Blank::PlayTextAnimation() { tween.Play(); }

void Blank::StopTextAnimation() { tween.Rewind(); }
