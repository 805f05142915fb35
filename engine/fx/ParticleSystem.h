#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleMesh.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

// A particle effect on a UI object, stepped on the scene clock.
//
// Timeline: Play() waits `startDelay` once, then runs cycles of `duration`
// seconds (one cycle, or cycle after cycle when `looping`). Bursts fire at
// their time inside every cycle; `rateOverTime` emits continuously.
// IsPlaying() means "emitting": true from Play() (delay included) until
// Stop() or the end of a non-looping cycle. IsAlive() is also true while
// particles from an earlier emission are still on screen.
//
// Space: in Local space particles live in the object's own coordinates
// (relative to its pivot), so they move, scale and turn with it. In World
// space they are placed on the canvas at birth and stay there when the
// object moves. Direction, speed and gravity act along the axes of the
// chosen space, y up; gravity pulls down.
//
// It draws at its place in the UI tree, with its object's other graphics
// and under its children: filled circles, or the sprite tinted, each
// particle's colour times the graphic's colour. It catches no presses
// unless `raycastTarget` is set.
class ParticleSystem : public Graphic {
public:
    ParticleSystem() { raycastTarget = false; }

    struct Range {
        float min = 0, max = 0;
    };
    struct Burst {
        float time = 0;  // seconds into each cycle
        int count = 0;
    };
    enum class Space { Local, World };
    // Where particles are born: at the pivot, inside a circle of
    // `shapeRadius` around it, inside the object's rectangle, or along its
    // outline.
    enum class Shape { Point, Circle, Rect, RectEdge };

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 10;
        float rotation = 0;         // degrees, counter-clockwise
        float angularVelocity = 0;  // degrees per second
        Color color;                // the start colour picked at birth
        // Set by Stop() for particles that would outlive the stop fade.
        float fadeLength = 0;  // 0 = not fading
        float fadeLeft = 0;
    };

    bool playOnAwake = true;
    float startDelay = 0;
    float duration = 5;
    bool looping = true;

    float rateOverTime = 10;
    std::vector<Burst> bursts;

    Range startLifetime{1, 1};
    Range startSpeed{100, 100};   // canvas units per second
    float directionAngle = 90;    // degrees, 0 = right, 90 = up
    float directionSpread = 360;  // full width of the cone, degrees
    Range startSize{20, 20};      // diameter of a circle, width of a sprite
    Range startRotation{0, 0};
    Range angularVelocity{0, 0};
    // Each particle takes one of these at random; empty means white.
    std::vector<Color> startColors;

    struct {
        float start = 1, end = 1;
    } sizeOverLifetime;
    struct {
        Color start{1, 1, 1, 1}, end{1, 1, 1, 1};
    } colorOverLifetime;

    float gravity = 0;  // canvas units per second squared, downwards
    Shape shape = Shape::Point;
    float shapeRadius = 0;
    Space simulationSpace = Space::Local;

    std::shared_ptr<Sprite> sprite;  // null draws filled circles
    int maxParticles = 1000;
    // After Stop(), particles with longer to live fade out over this long.
    float stopFadeTime = 0.5f;

    // Starts emitting from the start delay; nothing happens while already
    // playing. `withChildren` also plays the effects on the objects below.
    void Play(bool withChildren = true);
    // Ends emission; living particles finish their life, at most
    // `stopFadeTime` more, fading out.
    void Stop(bool withChildren = true);
    // Removes every living particle at once.
    void Clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void Emit(int count);

    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }

    // Appearance of a living particle now.
    Color ColorOf(const Particle& particle) const;
    float SizeOf(const Particle& particle) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawContext& context) override;

    // Advances emission and every particle by `seconds`.
    void Simulate(float seconds);

private:
    std::vector<Particle> particles;
    bool playing = false;
    double playedTime = 0;  // since Play(), delay included
    double rateCarry = 0;   // fraction of a particle owed by the rate
    ParticleMesh mesh;      // kept to reuse its buffers frame after frame

    template <class Action>
    void ForSystems(bool withChildren, Action action);
    void EmitOverWindow(double from, double to);
    void EmitBurstsIn(double cycleStart, double from, double to);
    void Age(float seconds);
    Particle MakeParticle() const;
    Vec2 SpawnPoint() const;
    double CycleLength() const;
};
