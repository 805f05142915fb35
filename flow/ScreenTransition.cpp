#include "flow/ScreenTransition.h"

#include "engine/core/Dispatch.h"

void ScreenTransition::Awake() {
    if (Image* white = img_white.Get()) white->SetEnabled(false);
}

void ScreenTransition::PlayTransition(Callback<> onTransitionHalf) {
    Image* white = img_white.Get();
    this->onTransitionHalf = std::move(onTransitionHalf);
    if (!white) return;
    white->SetEnabled(true);
    white->raycastTarget = true;
    fade.Kill();
    fade = white->FadeTo(1.0f, 0.5f).OnComplete(this, &ScreenTransition::OnFadeInComplete);
}

void ScreenTransition::OnFadeInComplete() {
    // The screen must clear again even when the half-way action fails.
    if (onTransitionHalf) Dispatch("transition half-way action", onTransitionHalf.Owner(), onTransitionHalf);
    if (Image* white = img_white.Get())
        fade = white->FadeTo(0.0f, 0.5f).OnComplete(this, &ScreenTransition::OnFadeOutComplete);
}

void ScreenTransition::OnFadeOutComplete() {
    if (Image* white = img_white.Get()) white->raycastTarget = false;
}
