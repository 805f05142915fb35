/*
 * Bridges the choice of a mission and its start. Open shows the launcher and hands Close to the
 * speech bubble as its callback; Close has the GameManager start the mission and puts the launcher
 * away. The flag on is set by Open and cleared by Close.
 */
#include "flow/MissionLauncher.h"

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/figure/FigureView.h"
#include "flow/GameManager.h"
#include "flow/SpeechBubble_Starting.h"

GameManager* MissionLauncher::GameMng() {
    if (!gm) gm = OwnerScene().FindObjectOfType<GameManager>();
    return gm.Get();
}

void MissionLauncher::Open(int number) {
    on = true;
    if (BGM_Manager* music = BGM_Manager::Instance()) music->Play(starting_FX, 0.75f);
    this->number = number;
    if (launcher) launcher->SetActive(true);
    if (bubble) bubble->Set(number, Callback<>(this, &MissionLauncher::Close));
    SetCharacter(number);
}

void MissionLauncher::Close() {
    // The bubble's callback and a bound control can both arrive here; whichever comes second finds
    // on cleared and does not start the mission again.
    if (!on) return;
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayButton_FX();
    if (GameManager* game = GameMng()) game->Start_SelectMission();
    if (launcher) launcher->SetActive(false);
    if (bubble) bubble->Remove();
    on = false;
}

void MissionLauncher::SetCharacter(int number) {
    if (!skeleton_Pimo) return;
    // A refused number leaves the previous character standing. With four slots, 4 is out of range,
    // and 3 is refused too while its slot is empty.
    if (number < 0 || number >= static_cast<int>(skeletons.size()) || !skeletons[number]) {
        Log::Error("The launcher has no character for mission " + std::to_string(number));
        return;
    }
    skeleton_Pimo->Rebuild(skeletons[number], "sad", true);
}
