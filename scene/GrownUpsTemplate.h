#pragma once
#include "engine/core/Scene.h"

// The grown-up's corner over the whole canvas, hidden: the letters as a
// coloured grid with its key, the words spelled, the week's minutes as bars,
// the practice switch, "start again" and a close button. Place it above the
// settings popup and below the message box, which asks before starting again.
ObjectTemplate GrownUpsTemplate();
