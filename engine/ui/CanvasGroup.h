#pragma once
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class GameObject;

// Opacity and input for a whole subtree: alphas multiply down the tree,
// `blocksRaycasts` false lets presses through to what lies below, and
// `interactable` false disables every control below. A disabled group has
// no effect.
class CanvasGroup : public Component {
public:
    // What groups do to an object: the one rule drawing, hit-testing and
    // controls all follow.
    struct Effect {
        float alpha = 1;
        bool blocksRaycasts = true;
        bool interactable = true;

        Effect Under(const Effect& outer) const {
            return {alpha * outer.alpha, blocksRaycasts && outer.blocksRaycasts, interactable && outer.interactable};
        }
    };

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    Tween FadeTo(float targetAlpha, float duration);

    // The enabled groups on the object itself.
    static Effect OnObject(const GameObject& object);
    // The enabled groups on the object and all its ancestors.
    static Effect Inherited(const GameObject& object);

    static float EffectiveAlpha(const GameObject& object) { return Inherited(object).alpha; }
    static bool AllowsRaycasts(const GameObject& object) { return Inherited(object).blocksRaycasts; }
    static bool AllowsInteraction(const GameObject& object) { return Inherited(object).interactable; }
};
