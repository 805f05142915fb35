#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameManager;

// A lobby button that starts one mission, with the mission's name spoken.
class Button_MissionSelect : public Component {
public:
    int missionNumber = -1;  // 0..3, set by the scene

    void OnClick_StartMission();

private:
    Ref<GameManager> gm;

    GameManager* gameMng();
};
