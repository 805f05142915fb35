/*
 * Rebuilds one vertex list and one index list from the system's particles on each Build. Shapes
 * are worked out in simulation units and each corner is mapped to local units as it is added, so
 * Build first converts the soft edge's width to simulation units. Indices count from the start of
 * the shared vertex list, which lets all particles go out in a single batch.
 */
#include "engine/fx/ParticleMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/fx/ParticleSystem.h"

namespace {
// Clamped before scaling, since a value above 1 would not fit the byte; 0.5 becomes 128.
std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

DrawVertex Vertex(Vec2 at, ParticleMesh::Rgba color, float u = 0, float v = 0) {
    return {at, color.r, color.g, color.b, color.a, {u, v}};
}
}  // namespace

void ParticleMesh::Build(const ParticleSystem& system, const Affine& toLocal, Color tint, float pixel) {
    vertices.clear();
    indices.clear();
    const float scale = toLocal.Scale();
    // If the mapping doubles sizes and a pixel is 1 local unit, the edge is 0.5 simulation units.
    // A zero scale leaves the pixel width undivided.
    edge = scale > 0 ? pixel / scale : pixel;
    const Sprite* sprite = system.sprite.get();
    // A sprite with no texture or no size draws nothing rather than turning into circles; this
    // also keeps the divisions by its width below valid.
    if (sprite && (!sprite->texture || sprite->Width() <= 0 || sprite->Height() <= 0)) return;
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        Color color = system.ColorOf(particle) * tint;
        Rgba bytes{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
        float size = system.SizeOf(particle);
        if (bytes.a == 0 || size <= 0) continue;
        if (!sprite) {
            AddCircle(particle.position, size / 2, bytes, toLocal);
            continue;
        }
        // A particle's size is its width, and the height follows the picture: a 100 by 50 sprite
        // at size 40 gives a quad 40 wide and 20 high.
        float aspect = static_cast<float>(sprite->Height()) / static_cast<float>(sprite->Width());
        AddQuad(particle.position, {size / 2, size * aspect / 2}, particle.rotation, bytes, *sprite, toLocal);
    }
}

void ParticleMesh::AddCircle(Vec2 center, float radius, Rgba color, const Affine& toLocal) {
    // More edges only where a circle is big enough to show them.
    int segments = std::clamp(static_cast<int>(radius), 8, 24);
    // A solid ring half a pixel inside the rim, a clear one half a pixel outside.
    float inner = std::max(0.0f, radius - edge / 2), outer = radius + edge / 2;
    Rgba clear = color;
    // Keeps the colour and drops only the alpha, so nothing but opacity changes across the edge.
    clear.a = 0;
    // The centre sits at `first`, followed by a solid and a clear vertex for each segment, so
    // segment i has its pair at first + 1 + 2 * i.
    int first = static_cast<int>(vertices.size());
    vertices.push_back(Vertex(toLocal.Apply(center), color));
    for (int i = 0; i < segments; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * i / segments;
        Vec2 along{std::cos(angle), std::sin(angle)};
        vertices.push_back(Vertex(toLocal.Apply(center + along * inner), color));
        vertices.push_back(Vertex(toLocal.Apply(center + along * outer), clear));
        int solid = first + 1 + 2 * i, soft = solid + 1;
        // The remainder closes the ring: with 8 segments, the last one joins back to the pair at
        // first + 1.
        int nextSolid = first + 1 + 2 * ((i + 1) % segments), nextSoft = nextSolid + 1;
        // One triangle fills the wedge from the centre to the solid ring, and two cover the soft
        // band outside it.
        indices.insert(indices.end(), {first, solid, nextSolid, solid, soft, nextSoft, solid, nextSoft, nextSolid});
    }
}

void ParticleMesh::AddQuad(Vec2 center, Vec2 half, float degrees, Rgba color, const Sprite& sprite,
                           const Affine& toLocal) {
    const Texture& sheet = *sprite.texture;
    // Turns the region's pixels into fractions of the sheet: x 64 on a sheet 256 wide gives 0.25.
    float u0 = static_cast<float>(sprite.region.x) / sheet.width;
    float v0 = static_cast<float>(sprite.region.y) / sheet.height;
    float u1 = static_cast<float>(sprite.region.x + sprite.region.width) / sheet.width;
    float v1 = static_cast<float>(sprite.region.y + sprite.region.height) / sheet.height;
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians), sine = std::sin(radians);
    auto corner = [&](float x, float y) {
        return toLocal.Apply({center.x + cosine * x - sine * y, center.y + sine * x + cosine * y});
    };
    // The picture's top row (v0) at the particle's top.
    int first = static_cast<int>(vertices.size());
    vertices.push_back(Vertex(corner(-half.x, half.y), color, u0, v0));
    vertices.push_back(Vertex(corner(half.x, half.y), color, u1, v0));
    vertices.push_back(Vertex(corner(half.x, -half.y), color, u1, v1));
    vertices.push_back(Vertex(corner(-half.x, -half.y), color, u0, v1));
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}
