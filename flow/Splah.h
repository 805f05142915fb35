#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/figure/PicturesAhead.h"
#include "engine/video/VideoPlayer.h"

class BackendManager;
class SkAnimation;

// The splash screen: a video over the still lobby. Its end starts the online
// services, the intro and the lobby music, and takes the splash away. While
// it plays, the pictures beneath it are decoded, so the lobby comes without
// a pause.
class Splah : public Component {
public:
    void Awake() override;
    void Start() override;

private:
    Ref<VideoPlayer> videoPlayer;
    Ref<SkAnimation> ani;
    Ref<BackendManager> backendManagerCache;
    std::unique_ptr<PicturesAhead> picturesAhead;

    SkAnimation* StartAnimation();
    BackendManager* backendMng();
    void PlayMainAnimation(VideoPlayer& player);
};
