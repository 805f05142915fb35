#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {
template <class Test>
bool AllGroups(const GameObject& object, Test test) {
    for (const GameObject* up = &object; up; up = up->Parent())
        for (CanvasGroup* group : up->GetComponents<CanvasGroup>())
            if (group->IsEnabled() && !test(*group)) return false;
    return true;
}
}  // namespace

Tween CanvasGroup::FadeTo(float targetAlpha, float duration) {
    return OwnerScene().tweens.Create(*this, duration, [this, targetAlpha] {
        float from = alpha;
        return [this, from, targetAlpha](float t) { alpha = Lerp(from, targetAlpha, t); };
    });
}

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float product = 1;
    AllGroups(object, [&](const CanvasGroup& group) {
        product *= group.alpha;
        return true;
    });
    return product;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& group) { return group.blocksRaycasts; });
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& group) { return group.interactable; });
}
