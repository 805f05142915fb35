/*
 * Assembles the game inside one Build call: the manager objects, then the canvas layers from back
 * to front, then the links between them. The part builders and templates hand back the few
 * components that other parts need. The order of the calls on the canvas is the stacking order, so
 * moving one changes what covers what.
 */
#include "scene/GameScene.h"

#include "scene/GrownUpsTemplate.h"

#include "content/AudioFX_Manager.h"
#include "content/BGM_Manager.h"
#include "content/Narration_Manager.h"
#include "dialogs/Panel_Popup_Setting.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/figure/SkeletalFigure.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameManager.h"
#include "flow/Lobby.h"
#include "flow/Mission_Manager.h"
#include "online/BackendManager.h"
#include "scene/BackgroundPart.h"
#include "scene/EndingParticleTemplate.h"
#include "scene/IngameTemplate.h"
#include "scene/IngameUIPart.h"
#include "scene/LauncherTemplate.h"
#include "scene/LobbyPart.h"
#include "scene/MessageBoxTemplate.h"
#include "scene/MoreAppsPanelTemplate.h"
#include "scene/ParentalGateTemplate.h"
#include "scene/SceneKit.h"
#include "scene/ScreenTransitionTemplate.h"
#include "scene/SettingPopupTemplate.h"
#include "scene/SplashTemplate.h"

void BuildGameScene(Scene& scene, GameOpening opening) {
    // The narration and the spoken words: music and effects step down under them.
    AudioMixer::Instance().SetSpeechFolders({"Audio_FX/Voices/", "TTS/"});
    EventSystem::Install(scene);
    SkeletalFigure::InstallSpriteResolver();
    scene.Build([&] {
        // The managers the game finds by class.
        GameManager& game = scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("AudioFX_Manager").AddComponent<AudioFX_Manager>();
        scene.CreateObject("BGM_Manager").AddComponent<BGM_Manager>();
        scene.CreateObject("Narration_Manager").AddComponent<Narration_Manager>();
        scene.CreateObject("BackendManager").AddComponent<BackendManager>();

        // Bottom to top, as they are drawn.
        GameObject& canvas = MakeCanvas(scene);
        MakeBackground(canvas);
        // Kept until the end of the build, because its buttons and groups are linked to parts made
        // further down.
        LobbyParts lobby = MakeLobby(canvas);
        // The celebration falls behind the board, the praise and the caption.
        scene.Instantiate(EndingParticleTemplate(), &canvas);
        // IngameTemplate puts the manager on its root, the object Instantiate returns, so it is
        // found there directly. The home button's listener below needs it.
        Mission_Manager& missions = *scene.Instantiate(IngameTemplate(), &canvas).GetComponent<Mission_Manager>();
        scene.Instantiate(LauncherTemplate(), &canvas);
        IngameUIParts ingameUI = MakeIngameUI(canvas);
        auto& popup = *scene.Instantiate(SettingPopupTemplate(), &canvas).GetComponent<Panel_Popup_Setting>();
        scene.Instantiate(GrownUpsTemplate(), &canvas);
        // Needs the lobby's moreApps part, so the lobby has to be made first; the same part goes
        // to the game manager below.
        PlaceMoreApps(canvas, lobby.moreApps);
        // This layer is the one difference between the two openings; the rest of the scene is
        // built the same way for both.
        if (opening == GameOpening::Splash) scene.Instantiate(SplashTemplate(), &canvas);
        scene.Instantiate(MessageBoxTemplate(), &canvas);
        // Over the update notice, whose OK asks it.
        scene.Instantiate(ParentalGateTemplate(), &canvas);
        // Made last so that it covers every other layer, the splash and the message box included.
        scene.Instantiate(ScreenTransitionTemplate(), &canvas);

        // The links come after all the layers, since each joins parts from different ones: the
        // lobby's settings button opens the popup, and the in-game home button calls the mission
        // manager.
        game.missionGroup = lobby.missionGroup;
        game.button_setting = lobby.settingsButton;
        game.cg_moreapps = lobby.moreApps;
        game.buttons = {ingameUI.home};
        lobby.lobby.canvas_Ingame = {ingameUI.group};
        lobby.settingsButton.onClick.AddListener(&popup, &Panel_Popup_Setting::Open);
        ingameUI.home.onClick.AddListener(&missions, &Mission_Manager::OnClick_Home);
    });
}
