/*
 * Judges from the scene alone whether the lobby can be used; a Mission object in the scene rules
 * it out.
 */
#include "app/LobbyReady.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Button_MissionSelect.h"
#include "flow/Mission.h"

bool LobbyTakesTaps(Scene& scene) {
    if (scene.FindObjectOfType<Mission>()) return false;
    auto buttons = scene.FindObjectsOfType<Button_MissionSelect>();
    // Without this, a scene with no buttons yet would pass the loop and count as ready.
    if (buttons.empty()) return false;
    for (Button_MissionSelect* button : buttons) {
        const CanvasGroup::Effect effect = CanvasGroup::Inherited(button->Owner());
        if (!button->Owner().ActiveInHierarchy() || effect.alpha < 0.99f || !effect.interactable ||
            !effect.blocksRaycasts)
            return false;
    }
    return true;
}
