#pragma once
#include "engine/core/GameObject.h"

class Button;
class CanvasGroup;

struct IngameUIParts {
    CanvasGroup& group;
    Button& home;
};

// "Canvas_IngameUI": the buttons shown while a mission is played (the home
// button, top left), hidden while the lobby shows.
IngameUIParts MakeIngameUI(GameObject& canvas);
