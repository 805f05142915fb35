/*
 * Runs a mission from the launcher screen to the way back. MissionStartScreen opens the launcher;
 * Start_SelectMission places the mission, starts its music and gives the quiz MissionComplete as
 * its callback. A win is celebrated and recorded but leaves the mission standing until MissionStop
 * removes it, which a yes to the home question also does. curMission ties these together: while it
 * is set no second mission starts, and without it a yes has no effect.
 */
#include "flow/Mission_Manager.h"

#include <utility>

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "dialogs/MessageBox.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/fx/ParticleSystem.h"
#include "flow/ConvertBackground.h"
#include "flow/FireWorks.h"
#include "flow/Mission.h"
#include "flow/MissionLauncher.h"
#include "flow/ProgressRecorder.h"
#include "flow/WonStage.h"
#include "quiz/Quiz.h"

namespace {
// The lobby shows the same background as mission 1.
constexpr int LobbyBackground = 1;
}  // namespace

ConvertBackground* Mission_Manager::convertBackground() {
    if (!backgroundCache)
        if (GameObject* object = OwnerScene().Find("Image_Background"))
            backgroundCache = object->GetComponent<ConvertBackground>();
    return backgroundCache.Get();
}

MissionLauncher* Mission_Manager::MissionLaun() {
    if (!missionLauncher) missionLauncher = OwnerScene().FindObjectOfType<MissionLauncher>();
    return missionLauncher.Get();
}

Quiz* Mission_Manager::CurrentQuiz() {
    // An emptied Ref leads to a new search, so a quiz that was destroyed is replaced by the one
    // now in the scene.
    if (!quiz) quiz = OwnerScene().FindObjectOfType<Quiz>();
    return quiz.Get();
}

ParticleSystem* Mission_Manager::EndParticle() {
    if (!endParticle) {
        // Found even while hidden, so the scene may keep the celebration inactive until a win.
        GameObject* object = OwnerScene().Find("Particle_Ending", true);
        if (!object) return nullptr;
        endParticle = object->GetComponent<ParticleSystem>();
        // The fireworks belong to the particle object found above, so the list is rebuilt with it;
        // without the clear, a second search would add to the old entries.
        fireWorks.clear();
        // Inactive children are included because the celebration itself may be hidden. ActiveSelf
        // then drops the fireworks switched off on their own; a test of the whole hierarchy would
        // drop all of them under a hidden parent.
        for (FireWorks* firework : object->GetComponentsInChildren<FireWorks>(true))
            if (firework->Owner().ActiveSelf()) fireWorks.emplace_back(firework);
    }
    return endParticle.Get();
}

// Only one action is held, so a later Init replaces the earlier one.
void Mission_Manager::Init(Callback<> action) { onMissionComplete = std::move(action); }

void Mission_Manager::MissionStartScreen(int number) {
    if (MissionLauncher* launcher = MissionLaun()) launcher->Open(number);
    ShowMissionBackground(number);
}

void Mission_Manager::ShowMissionBackground(int number) {
    if (ConvertBackground* background = convertBackground()) background->ChangeBackground(number);
}

void Mission_Manager::Start_SelectMission(int number) {
    if (curMission) return;
    // The number is a zero-based index: with four templates, 0 to 3 are accepted and 4 is logged
    // and refused.
    if (number < 0 || number >= static_cast<int>(missionTemplates.size())) {
        Log::Error("There is no mission " + std::to_string(number));
        return;
    }
    GameObject* ingame = OwnerScene().Find("Ingame");
    if (!ingame) {
        Log::Error("No \"Ingame\" object to place mission " + std::to_string(number) + " under");
        return;
    }
    GameObject& placed = OwnerScene().Instantiate(missionTemplates[number], ingame);
    // Position and scale are set after placing under "Ingame", so values saved in the template
    // neither shift nor resize the mission. FitPanelSize then stretches it over the parent.
    placed.Transform().localPosition = {0, 0};
    placed.Transform().localScale = {1, 1};
    curMission = placed.GetComponent<Mission>();
    if (!curMission) {
        Log::Error("Mission " + std::to_string(number) + " has no Mission on its root");
        return;
    }
    curMission->FitPanelSize();
    if (BGM_Manager* music = BGM_Manager::Instance()) music->Play(curMission->BGM(), 0.5f);
    if (Quiz* current = CurrentQuiz()) {
        // Listening before the first question is asked.
        if (ProgressRecorder* recorder = Owner().GetComponent<ProgressRecorder>()) recorder->Listen(*current, number);
        // The quiz reports its win through this callback, which is the way MissionComplete gets
        // called.
        current->Init(Callback<>(this, &Mission_Manager::MissionComplete));
    }
}

void Mission_Manager::OnClick_Home() {
    if (MessageBox* box = MessageBox::Instance()) {
        Callback<bool> answer(this, &Mission_Manager::OnSelectExitMission);
        // The question goes with the mission: one still waiting when the
        // mission is won and left, or left by an earlier yes, is never asked.
        if (curMission)
            box->AddMessageByKey("UIText_ExitMission", MessageBox::Type::YESorNO, std::move(answer),
                                 curMission->Owner());
        else
            box->AddMessageByKey("UIText_ExitMission", MessageBox::Type::YESorNO, std::move(answer));
    }
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayButton_FX();
}

void Mission_Manager::OnSelectExitMission(bool value) {
    // The mission may have gone between the question and the answer, and the question can also be
    // asked with no mission running; a yes then does nothing.
    if (value && curMission) MissionStop();
}

void Mission_Manager::MissionComplete() {
    if (WonStage* stage = OwnerScene().FindObjectOfType<WonStage>()) stage->ClearStage();
    // This call must come before the loop over fireWorks, because EndParticle is what fills that
    // list. On the first win the list would otherwise be empty and no firework would play.
    if (ParticleSystem* particle = EndParticle()) {
        particle->Owner().SetActive(true);
        particle->Play();
    }
    for (auto& firework : fireWorks)
        if (firework) firework->PlayFX();
    if (ProgressRecorder* recorder = Owner().GetComponent<ProgressRecorder>()) recorder->MissionWon();
    // The action given to Init runs last, once the win has been celebrated and recorded.
    onMissionComplete();
}

void Mission_Manager::MissionStop() {
    // After a win this changes nothing; a mission left is kept as played.
    if (ProgressRecorder* recorder = Owner().GetComponent<ProgressRecorder>()) recorder->MissionLeft();
    if (curMission) curMission->StopMission();
    if (ConvertBackground* background = convertBackground()) background->ChangeBackground(LobbyBackground);
    // Reads the cached Ref instead of calling EndParticle, so leaving without a win does not
    // search the scene for a celebration that never ran. One that is cached from an earlier win
    // but already hidden is skipped as well.
    if (endParticle && endParticle->Owner().ActiveInHierarchy()) {
        for (auto& firework : fireWorks)
            if (firework) firework->StopFX();
        endParticle->Owner().SetActive(false);
    }
}
