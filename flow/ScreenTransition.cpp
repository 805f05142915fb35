/*
 * Chains two tweens of a white image around a stored action. PlayTransition stores the action and
 * fades in, OnFadeInComplete runs it and fades out, and OnFadeOutComplete lets presses through
 * again. The member fade holds the latest tween so that a new call can stop it.
 */
#include "flow/ScreenTransition.h"

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void ScreenTransition::Awake() {
    if (Image* white = img_white.Get()) white->SetEnabled(false);
}

void ScreenTransition::PlayTransition(Callback<> onTransitionHalf) {
    Image* white = img_white.Get();
    this->onTransitionHalf = std::move(onTransitionHalf);
    if (!white) {
        // Without the white screen the change of screen still has to happen.
        Log::Error("ScreenTransition on " + Owner().Path() + " has no white image; the screen changes without a fade");
        RunHalfWay();
        return;
    }
    white->SetEnabled(true);
    white->raycastTarget = true;
    // Left running, the old fade could still complete and run the newly stored action before the
    // screen is white.
    fade.Kill();
    fade = white->FadeTo(1.0f, 0.5f).OnComplete(this, &ScreenTransition::OnFadeInComplete);
}

void ScreenTransition::OnFadeInComplete() {
    RunHalfWay();
    if (Image* white = img_white.Get())
        fade = white->FadeTo(0.0f, 0.5f).OnComplete(this, &ScreenTransition::OnFadeOutComplete);
}

void ScreenTransition::OnFadeOutComplete() {
    // The image stays enabled at alpha 0; only its hold on presses ends.
    if (Image* white = img_white.Get()) white->raycastTarget = false;
}

// The screen must clear again even when the action fails.
void ScreenTransition::RunHalfWay() {
    if (onTransitionHalf) Dispatch("transition half-way action", onTransitionHalf.Owner(), onTransitionHalf);
}
