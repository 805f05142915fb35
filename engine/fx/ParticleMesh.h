#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/DrawContext.h"

class ParticleSystem;

// The triangles that draw a system's living particles, oldest first: a fan
// per particle for filled circles, with a soft edge one pixel wide (its alpha
// falls to nothing from half a pixel inside the rim to half a pixel outside),
// or a turned quad of the sprite's region. One batch, since all particles of
// a system share one picture.
class ParticleMesh {
public:
    struct Rgba {
        std::uint8_t r, g, b, a;
    };

    std::vector<DrawVertex> vertices;
    std::vector<int> indices;

    // `toLocal` maps the simulation space to the object's local units (the
    // identity for local space); every colour is multiplied by `tint`;
    // `pixel` is one screen pixel in local units. Invisible particles add
    // nothing.
    void Build(const ParticleSystem& system, const Affine& toLocal, Color tint = {}, float pixel = 1);

private:
    float edge = 1;  // the soft edge's width in simulation units

    void AddCircle(Vec2 center, float radius, Rgba color, const Affine& toLocal);
    void AddQuad(Vec2 center, Vec2 half, float degrees, Rgba color, const Sprite& sprite, const Affine& toLocal);
};
