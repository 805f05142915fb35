/*
 * Makes a group over the whole canvas and puts the home button inside it, so showing or hiding the
 * group takes the button along.
 */
#include "scene/IngameUIPart.h"

#include "scene/SceneKit.h"

IngameUIParts MakeIngameUI(GameObject& canvas) {
    CanvasGroup& group = MakeGroup(canvas, "Canvas_IngameUI", Layout::Fill(), false);
    Image& home = MakeSprite(group.Owner(), "Button_Home", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}),
                             "Atlas/UI", "icon_home");
    return {group, home.Owner().AddComponent<Button>()};
}
