#pragma once
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"

class ParticleSystem;

// The triangles that draw a system's living particles, oldest first: a fan
// per particle for filled circles, or a turned quad of the sprite's region.
// One batch, since all particles of a system share one picture.
class ParticleMesh {
public:
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // `toLocal` maps the simulation space to the object's local units (the
    // identity for local space). Invisible particles add nothing.
    void Build(const ParticleSystem& system, const Affine& toLocal);

private:
    void AddCircle(Vec2 center, float radius, SDL_Color color, const Affine& toLocal);
    void AddQuad(Vec2 center, Vec2 half, float degrees, SDL_Color color, const Sprite& sprite,
                 const Affine& toLocal);
};
