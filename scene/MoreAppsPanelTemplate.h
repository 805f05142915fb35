#pragma once
#include "engine/core/Scene.h"

// The more-apps panel over the whole canvas, hidden: a card with the title,
// a close button and the scrolling list the catalogue fills with entries
// (MoreAppsItemTemplate). The lobby's more-apps button opens it.
ObjectTemplate MoreAppsPanelTemplate();
