/*
 * Shows one letter, passes taps to the callback that Set stores, and animates the stone and its
 * glow. Awake builds the glow as one endless paused tween, which Change2HintColor restarts and
 * ResetColor pauses.
 */
#include "quiz/Block.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

Text* Block::Value() {
    if (!value) value = Owner().GetComponentInChildren<Text>(true);
    return value.Get();
}

std::string Block::Letter() {
    Text* label = Value();
    return label ? label->GetText() : std::string();
}

void Block::SetLetter(const std::string& letter) {
    if (Text* label = Value()) label->SetText(letter);
}

void Block::Awake() {
    // Taps count only on the drawn part of the block picture, not its corners.
    if (auto* own = Owner().GetComponent<Image>()) own->alphaHitTestMinimumThreshold = 0.5f;
    if (img_highlight) {
        img_highlight->SetEnabled(true);
        colorChangeTW = img_highlight->FadeTo(1, 0.5f).SetLoops(-1, LoopType::Yoyo);
        colorChangeTW.Pause();
    }
}

void Block::Set(Callback<Block&> onClick, const std::string& value) {
    if (auto* button = Owner().GetComponent<Button>()) {
        // Set runs again for later questions; without this the listeners would pile up and one tap
        // would report several times.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(this, &Block::OnClick_Block);
    }
    SetLetter(value);
    this->onClick = std::move(onClick);
}

// The blocks manager decides what a tap does, refused ones included.
void Block::OnClick_Block() {
    if (onClick) onClick(*this);
}

void Block::Dip(float depth) {
    if (!blockImg) return;
    // Two yoyo loops go to `depth` and back, 0.075 s each way.
    moveTW = blockImg->Transform().LocalMoveYTo(depth, 0.075f).SetLoops(2, LoopType::Yoyo);
}

void Block::PlayMoveAnimation() { Dip(-30); }

void Block::PlayMoveUpAnimation() { Dip(-10); }

void Block::Change2HintColor() { colorChangeTW.Restart(); }

void Block::ResetColor() {
    colorChangeTW.Pause();
    // Pausing leaves the fade wherever it stood, so the colour is made transparent by hand.
    if (img_highlight) img_highlight->color = Color{1, 1, 1, 0};
}

void Block::Wobble() {
    if (!blockImg) return;
    // A second refused tap cuts off the first wobble; otherwise two routines would turn the same
    // stone.
    if (wobble.IsRunning()) StopRoutine(wobble);
    wobbleTW.Kill();
    wobble = StartRoutine(WobbleSteps());
}

Routine Block::WobbleSteps() {
    RectTransform& stone = blockImg->Transform();
    // Turns about the stone's centre, apart from the dips' vertical moves.
    for (float degrees : {6.0f, -5.0f, 3.0f, 0.0f}) {
        wobbleTW = stone.LocalRotateTo(degrees, WobbleStep);
        co_await Wait(WobbleStep);
    }
}
