/*
 * Combines group settings by folding effects: alphas multiply, and one false flag wins. Two nested
 * groups at 0.5 give 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

Tween CanvasGroup::FadeTo(float targetAlpha, float duration) {
    // The tween targets this group and ends with it, which the captured `this` relies on. `from`
    // is read when the tween begins, after any delay.
    return OwnerScene().tweens.Create(*this, duration, [this, targetAlpha] {
        float from = alpha;
        return [this, from, targetAlpha](float t) { alpha = Lerp(from, targetAlpha, t); };
    });
}

CanvasGroup::Effect CanvasGroup::OnObject(const GameObject& object) {
    Effect effect;
    for (const auto& component : object.Components())
        if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group && group->IsEnabled())
            effect = Effect{group->alpha, group->blocksRaycasts, group->interactable}.Under(effect);
    return effect;
}

CanvasGroup::Effect CanvasGroup::Inherited(const GameObject& object) {
    Effect effect;
    for (const GameObject* up = &object; up; up = up->Parent()) effect = effect.Under(OnObject(*up));
    return effect;
}
