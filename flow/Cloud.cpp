/*
 * Moves the cloud by frame time, then wraps it by one canvas width.
 */
#include "flow/Cloud.h"

#include "engine/core/Scene.h"

void Cloud::Update() {
    RectTransform& rect = Transform();
    rect.localPosition.x -= speed * OwnerScene().clock.DeltaTime();
    if (!rt_canvas) return;
    const RectTransform& canvas = rt_canvas->Transform();
    // With a canvas from -400 to 400, a cloud at -403 goes on at 397.
    if (rect.localPosition.x < canvas.LocalMin().x) rect.localPosition.x += canvas.RectSize().x;
}
