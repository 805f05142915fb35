#pragma once
#include "engine/core/Scene.h"

// "Particle_Ending", the celebration of a won mission over the whole
// canvas: confetti falling from the top edge and fireworks bursting one
// after another in the sky, each firework heard as it bursts. Hidden and
// still until a mission is won.
ObjectTemplate EndingParticleTemplate();
