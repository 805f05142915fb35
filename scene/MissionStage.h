#pragma once

class Scene;

// The whole game, started in mission `number` (0..3) as the launcher leaves
// it: the mission's background, the mission placed under "Ingame", its music,
// the in-game buttons and its first question. The rest is the real flow: the
// win writes "Mission <number> complete" to the log, celebrates with the win
// sound and the touch pictures, and a touch leads to the lobby.
void BuildMissionStage(Scene& scene, int number);
