#pragma once
#include "engine/core/Scene.h"

// The four missions, each placed under "Ingame" when it starts. Mission n
// carries the quiz of kind n: 0 match (PIMO), 1 hard words (NUVA), 2 numbers
// (KOBI), 3 easy words (DALU).
ObjectTemplate Mission_Match();
ObjectTemplate Mission_WordHard();
ObjectTemplate Mission_Number();
ObjectTemplate Mission_WordEasy();

// The template of mission `number` (0..3).
ObjectTemplate MissionTemplate(int number);
