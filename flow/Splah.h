#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/video/VideoPlayer.h"

class BackendManager;
class SkAnimation;

// The splash screen: a video over the still lobby. Its end starts the online
// services, the intro and the lobby music, and takes the splash away.
class Splah : public Component {
public:
    void Awake() override;
    void Start() override;

private:
    Ref<VideoPlayer> videoPlayer;
    Ref<SkAnimation> ani;
    Ref<BackendManager> backendManagerCache;

    SkAnimation* StartAnimation();
    BackendManager* backendMng();
    void PlayMainAnimation(VideoPlayer& player);
};
