/*
 * Builds a canvas-wide root with ScreenTransition and hands it a white image that starts fully
 * clear, so the scene shows through.
 */
#include "scene/ScreenTransitionTemplate.h"

#include "flow/ScreenTransition.h"
#include "scene/SceneKit.h"

ObjectTemplate ScreenTransitionTemplate() {
    return {"ScreenTransition", [](GameObject& root) {
                Layout::Fill().ApplyTo(root.Transform());
                ScreenTransition& transition = root.AddComponent<ScreenTransition>();
                transition.img_white = MakeImage(root, "img_white", Layout::Fill(), {1, 1, 1, 0});
            }};
}
