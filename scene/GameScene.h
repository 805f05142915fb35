#pragma once

class Scene;

// The game's one scene, from the splash video over the still lobby to the
// missions and back: the background, the lobby, "Ingame" with the mission
// manager, the celebration, the launcher, the in-game buttons, the settings
// popup, the splash, the message box and the white transition on top.
// Without the splash (`GameOpening::None`) nothing starts by itself: the
// caller leads the game in.
enum class GameOpening { Splash, None };
void BuildGameScene(Scene& scene, GameOpening opening = GameOpening::Splash);
