#pragma once
#include "engine/core/Scene.h"

// The message box over the whole canvas, hidden: the card with the message
// text, a Yes/No group and an OK group. Place it under the canvas, above
// the lobby and the popups.
ObjectTemplate MessageBoxTemplate();
