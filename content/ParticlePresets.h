#pragma once
#include "engine/fx/ParticleSystem.h"

// The looks of the game's effects. Each sets the look and timing of
// `system`; where it stands, its start delay and playOnAwake stay as the
// scene set them.

// Sparks of the palette flying out from the pivot, falling and fading, one
// burst per cycle, cycle after cycle (set `looping` false for a single one).
void ConfigureFireworks(ParticleSystem& system);
// Palette-coloured paper pieces born across the object's rectangle (a strip
// along the top of the screen), tumbling down without end.
void ConfigureConfetti(ParticleSystem& system);
// One shower of confetti all over the object's rectangle at once, so the
// celebration fills the screen from its first moment while the strip above
// keeps it coming.
void ConfigureConfettiShower(ParticleSystem& system);
// A small puff of grey-white circles around the pivot, once.
void ConfigureDustPuff(ParticleSystem& system);
// Gentle star twinkles along the outline of the object's rectangle, a glow
// that draws the eye to it, without end.
void ConfigureShinySparkle(ParticleSystem& system);
