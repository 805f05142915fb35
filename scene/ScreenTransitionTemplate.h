#pragma once
#include "engine/core/Scene.h"

// The white screen of the transition over the whole canvas. Place it last
// under the canvas, so it lies above everything.
ObjectTemplate ScreenTransitionTemplate();
