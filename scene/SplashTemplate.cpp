/*
 * Builds the canvas-wide splash: Splah sits on the root, and one child holds both the video player
 * and the picture it plays into.
 */
#include "scene/SplashTemplate.h"

#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "flow/Splah.h"
#include "scene/SceneKit.h"

ObjectTemplate SplashTemplate() {
    return {"Splash", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                root.AddComponent<Splah>();
                GameObject& screen = MakeRect(root, "RawImage_Video", Layout::Fill());
                // White until the first frame is decoded, as the video begins.
                RawImage& picture = screen.AddComponent<RawImage>();
                picture.color = {1, 1, 1, 1};
                VideoPlayer& player = screen.AddComponent<VideoPlayer>();
                player.videoPath = "Video/splash";
                // The picture must exist before this, as the player is handed the RawImage on its
                // own object.
                player.target = picture;
            }};
}
