/*
 * Moves particles on the scene clock and draws them through one mesh. Each step first ages the
 * living particles, then, while the system plays, emits the bursts and the steady flow that fall
 * in the stretch of time just passed. That time counts from Play, less the start delay, and is
 * divided into cycles. Ageing does not depend on playing, so particles left when emission ends
 * still run out their lives or their fade.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/ui/DrawContext.h"
#include "engine/time/Random.h"

namespace {
// Shorter cycles would make a looping burst fire every frame.
constexpr double MinCycle = 0.05;

float RandomIn(ParticleSystem::Range range) { return Random::Range(range.min, range.max); }

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
}  // namespace

template <class Action>
void ParticleSystem::ForSystems(bool withChildren, Action action) {
    if (!withChildren) {
        action(*this);
        return;
    }
    for (ParticleSystem* system : Owner().GetComponentsInChildren<ParticleSystem>()) action(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) {
        // A system already playing is left alone, so a second Play neither resets its clock nor
        // repeats its bursts.
        if (system.playing) return;
        system.playing = true;
        system.playedTime = 0;
        system.rateCarry = 0;
    });
}

void ParticleSystem::Stop(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) {
        system.playing = false;
        for (Particle& particle : system.particles) {
            // A particle already fading keeps its fade, so repeated stops do not prolong it. One
            // that would die within the fade time anyway is left to do so: with a fade of 0.5
            // seconds, a particle with 0.3 left just runs out.
            bool fading = particle.fadeLength > 0;
            if (!fading && particle.lifetime - particle.age > system.stopFadeTime) {
                particle.fadeLength = std::max(system.stopFadeTime, 0.0f);
                particle.fadeLeft = particle.fadeLength;
            }
        }
        if (system.stopFadeTime <= 0) system.particles.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& system) { system.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Living particles are never pushed out for new ones: with a maximum of 100 and 95 alive,
    // Emit(10) adds 5.
    int room = std::max(maxParticles - ParticleCount(), 0);
    for (int i = std::min(count, room); i > 0; --i) particles.push_back(MakeParticle());
}

Color ParticleSystem::ColorOf(const Particle& particle) const {
    // A lifetime of zero counts as the end of life, which also avoids dividing by zero.
    float t = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    Color color = particle.color * Lerp(colorOverLifetime.start, colorOverLifetime.end, t);
    // The stop fade multiplies the alpha the particle has by its age: with 0.1 of 0.5 seconds
    // left, a fifth of it remains.
    if (particle.fadeLength > 0) color.a *= std::max(particle.fadeLeft, 0.0f) / particle.fadeLength;
    return color;
}

float ParticleSystem::SizeOf(const Particle& particle) const {
    float t = particle.lifetime > 0 ? std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f) : 1.0f;
    return particle.size * Lerp(sizeOverLifetime.start, sizeOverLifetime.end, t);
}

void ParticleSystem::OnEnable() {
    // Starts this system alone; a child system goes by its own `playOnAwake`.
    if (playOnAwake) Play(false);
}

// Like a switched-off effect anywhere: nothing stays on screen, and turning
// the object on again starts over (when it plays on awake).
void ParticleSystem::OnDisable() {
    playing = false;
    particles.clear();
}

void ParticleSystem::Update() { Simulate(OwnerScene().clock.DeltaTime()); }

void ParticleSystem::Draw(DrawContext& context) {
    // World-space particles are kept in canvas units; the context draws in local ones.
    const Affine& world = context.World();
    const float pixelsPerUnit = world.Scale() * context.OutputScale();
    // The inverse takes canvas positions back to local units, cancelling the object's own
    // transform, so world-space particles stay put when the object moves.
    mesh.Build(*this, simulationSpace == Space::World ? world.Inverse() : Affine{}, TintedColor(),
               pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1);
    if (mesh.indices.empty()) return;
    context.DrawGeometry(sprite ? sprite->texture : nullptr, mesh.vertices, mesh.indices);
}

void ParticleSystem::Simulate(float seconds) {
    // Comes before emission, so a new particle is first drawn at its spawn point with age 0, and
    // before the check on `playing`, so particles move on after a stop.
    Age(seconds);
    if (!playing) return;
    double before = playedTime - startDelay;
    playedTime += seconds;
    double after = playedTime - startDelay;
    if (after <= 0) return;
    // Cuts off the part of the step that fell in the delay: with a delay of 1, 0.9 played and a
    // step of 0.3, the window is 0 to 0.2.
    EmitOverWindow(std::max(before, 0.0), after);
    if (!looping && after >= CycleLength()) playing = false;
}

// Emits what falls in [from, to) of the time since the delay ended.
void ParticleSystem::EmitOverWindow(double from, double to) {
    double cycle = CycleLength();
    if (!looping) to = std::min(to, cycle);
    if (to <= from) return;
    // Starts from the cycle that holds `from` and visits each one the window touches. With a cycle
    // of 2 and a window from 3.9 to 4.1, the starts are 2 and 4, so a burst at time 0 fires at 4.
    for (double start = std::floor(from / cycle) * cycle; start < to; start += cycle) EmitBurstsIn(start, from, to);
    // Fractions carry over between steps: at 10 per second and 60 steps per second, each adds
    // about 0.17, so a particle comes due about every sixth step.
    rateCarry += std::max(rateOverTime, 0.0f) * (to - from);
    int due = static_cast<int>(rateCarry);
    rateCarry -= due;
    // The carry is already reduced, so particles that find no room are dropped, not made up later.
    Emit(due);
}

void ParticleSystem::EmitBurstsIn(double cycleStart, double from, double to) {
    for (const Burst& burst : bursts) {
        double at = cycleStart + burst.time;
        // The window includes its start but not its end, so a burst on the border of two steps
        // fires once. A burst timed at or after the cycle's length does not fire.
        if (burst.time < CycleLength() && at >= from && at < to) Emit(burst.count);
    }
}

void ParticleSystem::Age(float seconds) {
    for (Particle& particle : particles) {
        particle.age += seconds;
        if (particle.fadeLength > 0) particle.fadeLeft -= seconds;
        // Velocity changes before position, so gravity already acts on this step's movement.
        // Positive gravity pulls down, as y points up.
        particle.velocity.y -= gravity * seconds;
        particle.position = particle.position + particle.velocity * seconds;
        particle.rotation += particle.angularVelocity * seconds;
    }
    std::erase_if(particles, [](const Particle& particle) {
        return particle.age >= particle.lifetime || (particle.fadeLength > 0 && particle.fadeLeft <= 0);
    });
}

ParticleSystem::Particle ParticleSystem::MakeParticle() const {
    Particle particle;
    particle.position = SpawnPoint();
    // Half the spread lies on each side of the direction: 90 degrees with a spread of 30 gives
    // angles from 75 to 105.
    float angle = Radians(directionAngle + Random::Range(-directionSpread / 2, directionSpread / 2));
    float speed = RandomIn(startSpeed);
    particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    particle.lifetime = RandomIn(startLifetime);
    particle.size = RandomIn(startSize);
    particle.rotation = RandomIn(startRotation);
    particle.angularVelocity = RandomIn(angularVelocity);
    if (!startColors.empty()) particle.color = startColors[Random::Range(0, static_cast<int>(startColors.size()))];
    return particle;
}

Vec2 ParticleSystem::SpawnPoint() const {
    const RectTransform& rect = Transform();
    Vec2 min = rect.LocalMin(), max = rect.LocalMax();
    Vec2 local;
    switch (shape) {
        case Shape::Point: break;
        case Shape::Circle: {
            // sqrt keeps the points evenly spread over the disc
            float radius = shapeRadius * std::sqrt(Random::Range(0.0f, 1.0f));
            float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
            local = {std::cos(angle) * radius, std::sin(angle) * radius};
            break;
        }
        case Shape::Rect: local = {Random::Range(min.x, max.x), Random::Range(min.y, max.y)}; break;
        case Shape::RectEdge: {
            float width = max.x - min.x, height = max.y - min.y;
            // Picks a distance along the outline, so long sides get proportionally more particles.
            // On a 100 by 50 rectangle, 120 passes the bottom edge and lands 20 up the right one;
            // the walk then goes back along the top and down the left.
            float along = Random::Range(0.0f, 2 * (width + height));
            if (along < width)
                local = {min.x + along, min.y};
            else if ((along -= width) < height)
                local = {max.x, min.y + along};
            else if ((along -= height) < width)
                local = {max.x - along, max.y};
            else
                local = {min.x, max.y - (along - width)};
            break;
        }
    }
    // In world space the position is fixed at birth from where the object stands then.
    return simulationSpace == Space::World ? rect.WorldMatrix().Apply(local) : local;
}

// Stays above zero, which the division and the loop step in EmitOverWindow rely on.
double ParticleSystem::CycleLength() const { return std::max<double>(duration, MinCycle); }
