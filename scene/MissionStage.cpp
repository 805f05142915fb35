#include "scene/MissionStage.h"

#include "engine/core/Scene.h"
#include "flow/GameManager.h"
#include "flow/SkAnimation.h"
#include "scene/GameScene.h"

void BuildMissionStage(Scene& scene, int number) {
    BuildGameScene(scene, GameOpening::None);
    // The lobby behind the mission is the one the intro leaves.
    if (SkAnimation* intro = scene.FindObjectOfType<SkAnimation>()) intro->ShowEnded();
    if (GameManager* game = scene.FindObjectOfType<GameManager>()) game->PlayMissionAtOnce(number);
}
