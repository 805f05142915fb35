/*
 * Carries the player from the lobby into a mission and on to the touch images after a win. A
 * mission button stores its number in curMissionNum and starts the transition, whose callback has
 * Mission_Manager show the start screen; Start_SelectMission then hides the lobby and begins the
 * stored mission. The win comes back through the callback given to Mission_Manager in Start, and a
 * tap on a touch image stops the mission. Scene objects are looked up when first needed, and a
 * step whose object is missing is skipped.
 */
#include "flow/GameManager.h"

#include "content/AudioFX_Manager.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Panel.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "flow/Lobby.h"
#include "flow/Mission.h"
#include "flow/Mission_Manager.h"
#include "flow/ScreenTransition.h"

namespace {
constexpr float LobbyFadeSeconds = 0.75f;
}

Lobby* GameManager::lobby() {
    // An empty reference is looked up again at each call, so a lobby that was not there the first
    // time can still be found.
    if (!lobbyCache) lobbyCache = OwnerScene().FindObjectOfType<Lobby>();
    return lobbyCache.Get();
}

Mission_Manager* GameManager::MissionMng() {
    if (!missionManagerCache) missionManagerCache = OwnerScene().FindObjectOfType<Mission_Manager>();
    return missionManagerCache.Get();
}

ScreenTransition* GameManager::screenTransition() {
    if (!screenTransitionCache) screenTransitionCache = OwnerScene().FindObjectOfType<ScreenTransition>();
    return screenTransitionCache.Get();
}

void GameManager::Start() {
    // The lobby controls stay dead until the intro has ended (a game that
    // starts in a mission has it over before its first frame).
    if (!lobbyAlive) {
        if (cg_moreapps) cg_moreapps->interactable = false;
        if (button_setting) button_setting->interactable = false;
        if (missionGroup) missionGroup->interactable = false;
    }
    // Without this callback a win would not reach MissionComplete.
    if (Mission_Manager* missions = MissionMng()) missions->Init(Callback<>(this, &GameManager::MissionComplete));
}

void GameManager::Update() {
    if (OwnerScene().input.BackKeyDown()) Proc_BackBtn();
}

// One press does one thing: it closes the last panel, or else leaves the running mission, or else
// asks whether to quit.
void GameManager::Proc_BackBtn() {
    if (!Panel::openPanels().empty()) {
        Panel::CloseLastPanel();
        return;
    }
    Mission_Manager* missions = MissionMng();
    if (missions && missions->curMission) {
        missions->OnClick_Home();
        return;
    }
    if (MessageBox* box = MessageBox::Instance())
        box->AddMessageByKey("UIText_AppQuit", MessageBox::Type::YESorNO,
                             Callback<bool>(this, &GameManager::OnAppQuit));
}

void GameManager::OnAppQuit(bool value) {
    if (value) Application::Quit();
}

void GameManager::SetMain() {
    // Set even when Start has not run yet, so that Start then leaves the controls on.
    lobbyAlive = true;
    if (cg_moreapps) cg_moreapps->interactable = true;
    if (button_setting) button_setting->interactable = true;
    if (missionGroup) missionGroup->interactable = true;

    // The controls already work while they fade in.
    if (missionGroup) missionGroup->FadeTo(1, LobbyFadeSeconds);
    if (button_setting)
        if (auto* image = button_setting->Owner().GetComponent<Image>()) image->FadeTo(1, LobbyFadeSeconds);
    if (cg_moreapps) cg_moreapps->FadeTo(1, LobbyFadeSeconds);
}

void GameManager::OnClick_StartMissionButton(int missionNumber) {
    // Stored before the transition starts, because its callback takes no argument and
    // MissionStartScreen reads the number from here.
    curMissionNum = missionNumber;
    if (Lobby* screen = lobby()) screen->LobbyUI_Hide();
    if (ScreenTransition* transition = screenTransition())
        transition->PlayTransition(this, &GameManager::MissionStartScreen);
}

void GameManager::MissionStartScreen() {
    if (Mission_Manager* missions = MissionMng()) missions->MissionStartScreen(curMissionNum);
}

// Relies on curMissionNum being set already, by the mission button or by PlayMissionAtOnce.
void GameManager::Start_SelectMission() {
    if (Lobby* screen = lobby()) screen->Hide();
    OnInGameButton();
    if (Mission_Manager* missions = MissionMng()) missions->Start_SelectMission(curMissionNum);
}

void GameManager::PlayMissionAtOnce(int missionNumber) {
    curMissionNum = missionNumber;
    if (Lobby* screen = lobby()) screen->LobbyUI_Hide();
    if (Mission_Manager* missions = MissionMng()) missions->ShowMissionBackground(missionNumber);
    Start_SelectMission();
}

void GameManager::MissionComplete() {
    // Scripts and tests wait for this line.
    Log::Info("Mission " + std::to_string(curMissionNum) + " complete");
    // Start_SelectMission switches them on again for the next mission.
    OffInGameButton();
    ShowTouchImages();
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance())
        effects->PlayOneShot(Resources::Load<AudioClip>("Audio_FX/Win_fx"), 1);
}

// The whole objects are switched off, so the buttons disappear, unlike the lobby controls, which
// only stop reacting.
void GameManager::OffInGameButton() {
    for (const Ref<Button>& button : buttons)
        if (button) button->Owner().SetActive(false);
}

void GameManager::OnInGameButton() {
    for (const Ref<Button>& button : buttons)
        if (button) button->Owner().SetActive(true);
}

void GameManager::ShowTouchImages() {
    if (MessageBox* box = MessageBox::Instance(); box && box->IsOn()) box->Shut();
    // Collected anew at each win, so images found for an earlier mission do not stay in the list.
    touchImg.clear();
    for (TouchImage* image : OwnerScene().FindObjectsOfType<TouchImage>()) touchImg.emplace_back(image);
    for (const Ref<TouchImage>& image : touchImg) {
        GameObject& object = image->Owner();
        EventTrigger* trigger = object.GetComponent<EventTrigger>();
        if (!trigger) trigger = &object.AddComponent<EventTrigger>();
        trigger->AddPointerDown(this, &GameManager::OnPointerClick);
        image->Show();
    }
}

void GameManager::UnShowTouchImages() {
    // An image may have gone since the win, so each reference is checked.
    for (const Ref<TouchImage>& image : touchImg)
        if (image) image->UnShow();
}

// A tap on one image hides them all before the mission stops.
void GameManager::OnPointerClick() {
    UnShowTouchImages();
    if (Mission_Manager* missions = MissionMng()) missions->MissionStop();
}
