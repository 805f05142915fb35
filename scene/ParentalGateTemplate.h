#pragma once
#include "engine/core/Scene.h"

// The grown-up's check over the whole canvas, hidden: a card asking for a
// number written in words, three numeral buttons and a close button. Place
// it last under the canvas, over the message box, whose notice may ask it.
ObjectTemplate ParentalGateTemplate();
