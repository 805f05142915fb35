#pragma once

class Scene;

// Plays one mission straight away, for scripts and screenshots until the
// lobby leads into the missions: the mission's background, "Ingame" with
// mission `number` (0..3) placed in it, its music, and its quiz started.
// The win is written to the log as "Mission <number> complete" and shows
// the mission's touch pictures.
void BuildMissionStage(Scene& scene, int number);
