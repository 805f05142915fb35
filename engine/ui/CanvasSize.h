#pragma once
#include "engine/core/Math.h"

// The reference canvas the whole UI is laid out on, in canvas units; the
// renderer scales it to the window.
inline constexpr Vec2 canvasReferenceSize{1920, 1080};
