/*
 * Decides whether a control can be used and handles its pressed tint.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace {
constexpr Color pressedTint{0.85f, 0.85f, 0.85f, 1};
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(Owner());
}

Graphic* Selectable::TintTarget() const {
    return targetGraphic ? targetGraphic.Get() : Owner().GetComponent<Graphic>();
}

void Selectable::SetPressed(bool press) {
    if (pressed == press) return;
    pressed = press;
    // Clears the graphic that was actually darkened, which may differ from the current target if
    // `targetGraphic` changed during the press.
    if (Graphic* graphic = tinted.Get()) graphic->SetTint({});
    tinted.Reset();
    if (!press) return;
    if (Graphic* graphic = TintTarget()) {
        graphic->SetTint(pressedTint);
        tinted = graphic;
    }
}
