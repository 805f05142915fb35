#pragma once
#include "engine/core/GameObject.h"

class Button;
class CanvasGroup;
class Lobby;

// What the rest of the scene wires to the lobby.
struct LobbyParts {
    Lobby& lobby;
    CanvasGroup& missionGroup;
    Button& settingsButton;
    CanvasGroup& moreApps;
};

// "Lobby": the bird and the balloon, the four mission buttons in a row
// across the middle, the settings button top right, the more-apps area top
// left and the intro's four friends on the grass. The controls start
// transparent; the game fades them in when the intro ends.
LobbyParts MakeLobby(GameObject& canvas);
