/*
 * Runs the splash off its video's end event. Awake finds the player, Start subscribes to its end
 * and begins preparing the pictures beneath, and PlayMainAnimation then hands over to the backend
 * check, the intro and the lobby music. A missing backend or intro is logged and the remaining
 * steps still run.
 */
#include "flow/Splah.h"

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "flow/Lobby.h"
#include "flow/SkAnimation.h"
#include "online/BackendManager.h"

void Splah::Awake() {
    // A child watching the video must not see the screen dim.
    Application::SetSleepTimeout(SleepTimeout::NeverSleep);
    Application::SetTargetFrameRate(60);
    videoPlayer = Owner().GetComponentInChildren<VideoPlayer>(true);
}

void Splah::Start() {
    if (!videoPlayer) {
        Log::Error("The splash \"" + Owner().Path() + "\" has no video player; the intro never starts");
        return;
    }
    videoPlayer->Ended.AddListener(this, &Splah::PlayMainAnimation);
    // Headless draws only for screenshots; the pictures wait for those.
    GameObject* beneath = Owner().Parent();
    if (beneath && !Application::IsHeadless()) {
        picturesAhead = std::make_unique<PicturesAhead>(OwnerScene().mainThread);
        picturesAhead->Prepare(*beneath);
    }
}

SkAnimation* Splah::StartAnimation() {
    // A failed search leaves the ref empty, so the next call searches again.
    if (!ani) ani = OwnerScene().FindObjectOfType<SkAnimation>();
    return ani.Get();
}

BackendManager* Splah::backendMng() {
    if (!backendManagerCache) backendManagerCache = OwnerScene().FindObjectOfType<BackendManager>();
    return backendManagerCache.Get();
}

void Splah::PlayMainAnimation(VideoPlayer&) {
    if (BackendManager* backend = backendMng())
        backend->Check();
    else
        Log::Error("No BackendManager in the scene: the online services stay off");
    // The lines below still use this component, so they rely on Destroy not freeing it at once.
    OwnerScene().Destroy(Owner());
    if (SkAnimation* intro = StartAnimation())
        intro->PlayAnimation();
    else
        Log::Error("No SkAnimation in the scene: the lobby never comes alive");
    if (Lobby* lobby = OwnerScene().FindObjectOfType<Lobby>()) lobby->PlayBGM();
}
