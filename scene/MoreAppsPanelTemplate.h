#pragma once
#include "engine/core/Scene.h"

// The more-apps panel over the whole canvas, hidden: a card with the title,
// a close button and the scrolling list the catalogue fills with entries
// (MoreAppsItemTemplate). The lobby's more-apps button opens it.
ObjectTemplate MoreAppsPanelTemplate();

class CanvasGroup;
class OrbenoMoreApps;

// The lobby's more-apps button in `area` (the round "icon_apps" filling it)
// and the panel it opens, placed under `canvas` above what is there so far:
// place it over the lobby and below the message box.
OrbenoMoreApps& PlaceMoreApps(GameObject& canvas, CanvasGroup& area);
