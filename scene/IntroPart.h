#pragma once
#include "engine/core/GameObject.h"
#include "scene/SceneKit.h"

// "Intro": the four friends who pop in over the lobby when the splash ends,
// standing on the middle of the rectangle's bottom edge, 380 apart. Still
// until the intro starts. Returns the "Intro" object.
GameObject& MakeIntro(GameObject& parent, const Layout& layout);
