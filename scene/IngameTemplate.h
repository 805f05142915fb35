#pragma once
#include "engine/core/Scene.h"

// "Ingame", where a started mission is placed: a rectangle over the whole
// canvas carrying the Mission_Manager with the four mission templates.
// Place it above the lobby, below the launcher and the in-game buttons.
ObjectTemplate IngameTemplate();
