#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/TouchImage.h"

class Lobby;
class Mission_Manager;
class ScreenTransition;

// The top of the game: the back key, the lobby coming alive after the
// intro, a mission started from its button, and the touch images after a
// win that lead back to the lobby.
class GameManager : public Component {
public:
    Ref<CanvasGroup> missionGroup;  // the lobby's mission buttons
    Ref<Button> button_setting;
    Ref<CanvasGroup> cg_moreapps;
    std::vector<Ref<Button>> buttons;  // the in-game buttons

    Lobby* lobby();
    Mission_Manager* MissionMng();
    ScreenTransition* screenTransition();

    void Start() override;
    void Update() override;

    // The intro has ended: the lobby controls fade in and work.
    void SetMain();
    void OnClick_StartMissionButton(int missionNumber);
    // The launcher's dialogue has ended.
    void Start_SelectMission();
    // The mission screen as the launcher leaves it, without the way there
    // (the lobby button, the white, the launcher): for scripts and screenshots.
    void PlayMissionAtOnce(int missionNumber);

private:
    Ref<Lobby> lobbyCache;
    Ref<Mission_Manager> missionManagerCache;
    Ref<ScreenTransition> screenTransitionCache;
    std::vector<Ref<TouchImage>> touchImg;
    int curMissionNum = 0;
    bool lobbyAlive = false;  // SetMain has run

    void Proc_BackBtn();
    void OnAppQuit(bool value);
    void MissionStartScreen();
    void MissionComplete();
    void OffInGameButton();
    void OnInGameButton();
    void ShowTouchImages();
    void UnShowTouchImages();
    void OnPointerClick();
};
