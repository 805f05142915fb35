#pragma once

class Scene;

// The game's one scene, from the splash video over the still lobby to the
// missions and back: the background, the lobby, "Ingame" with the mission
// manager, the celebration, the launcher, the in-game buttons, the settings
// popup, the splash, the message box and the white transition on top.
void BuildGameScene(Scene& scene);
