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
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    Tween FadeTo(float targetAlpha, float duration);

    // Product of the alphas of the groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject& object);
    // Whether every group on the object and its ancestors lets it catch presses.
    static bool AllowsRaycasts(const GameObject& object);
    // Whether every group on the object and its ancestors is interactable.
    static bool AllowsInteraction(const GameObject& object);
};
