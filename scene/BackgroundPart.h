#pragma once
#include "engine/core/GameObject.h"

class ConvertBackground;

// "Image_Background": the five background pictures, each with a group of
// drifting clouds; the lobby's (1) is showing.
ConvertBackground& MakeBackground(GameObject& canvas);

// The background the lobby shows.
inline constexpr int LobbyBackground = 1;
