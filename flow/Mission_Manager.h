#pragma once
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "flow/Mission.h"

class ConvertBackground;
class FireWorks;
class MissionLauncher;
class ParticleSystem;
class Quiz;

// Carries one mission from the white screen after its lobby button to the
// way back: opens the launcher, places the mission under "Ingame" and starts
// its quiz, celebrates the win and stops the mission.
class Mission_Manager : public Component {
public:
    // By mission number.
    std::vector<ObjectTemplate> missionTemplates;
    // Absent when no mission runs, and as soon as the placed mission is destroyed.
    Ref<Mission> curMission;

    ConvertBackground* convertBackground();
    MissionLauncher* MissionLaun();
    Quiz* CurrentQuiz();
    ParticleSystem* EndParticle();

    // `action` runs when a mission is won.
    void Init(Callback<> action);
    // The half-way point of the transition into mission `number`.
    void MissionStartScreen(int number);
    // The background mission `number` is played on.
    void ShowMissionBackground(int number);
    // Places mission `number` and starts its quiz, unless a mission runs.
    void Start_SelectMission(int number);
    // The in-game home button and the back key: asks whether to leave.
    void OnClick_Home();
    // A touch image after a win: back to the lobby.
    void MissionStop();

private:
    Ref<ConvertBackground> backgroundCache;
    Ref<MissionLauncher> missionLauncher;
    Ref<Quiz> quiz;
    Callback<> onMissionComplete;
    Ref<ParticleSystem> endParticle;
    std::vector<Ref<FireWorks>> fireWorks;

    void OnSelectExitMission(bool value);
    void MissionComplete();
};
