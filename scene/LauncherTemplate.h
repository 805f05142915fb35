#pragma once
#include "engine/core/Scene.h"

// The launcher over the whole canvas: the mission's character large on the
// left, its speech bubble to the right with the next button in the bubble's
// lower right corner. Only "Launcher" inside it is hidden until a mission
// opens it; the root with the MissionLauncher stays active so the mission
// manager can find it. Place it above "Ingame".
ObjectTemplate LauncherTemplate();
