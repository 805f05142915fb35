#pragma once
#include "engine/core/Scene.h"

// One entry of the more-apps list: the app's thumbnail on the left (shown
// once loaded) and its download button on the right, 860 wide and 240 high.
ObjectTemplate MoreAppsItemTemplate();
inline constexpr float MoreAppsItemWidth = 860, MoreAppsItemHeight = 208;
