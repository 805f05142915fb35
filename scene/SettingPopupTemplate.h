#pragma once
#include "engine/core/Scene.h"

// The settings popup over the whole canvas, hidden: the card with its
// title, the sound-effects and music switches, the language dropdown and
// the close button. The lobby's settings button opens it (Open of its
// Panel_Popup_Setting).
ObjectTemplate SettingPopupTemplate();
