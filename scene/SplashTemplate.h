#pragma once
#include "engine/core/Scene.h"

// The splash video over the whole canvas; it catches every press, so the
// lobby below stays still until the video has ended and the splash is gone.
ObjectTemplate SplashTemplate();
