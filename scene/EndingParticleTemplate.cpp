#include "scene/EndingParticleTemplate.h"

#include <array>

#include "content/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "flow/FireWorks.h"
#include "scene/SceneKit.h"

namespace {
struct Burst {
    Vec2 position;  // from the canvas centre, y up
    float startDelay;
};
// High in the sky, clear of the character in the middle; staggered so a
// pop is heard every half second or so.
constexpr std::array<Burst, 4> Bursts{
    {{{-620, 300}, 0.2f}, {{560, 340}, 0.7f}, {{-180, 400}, 1.2f}, {{240, 180}, 1.6f}}};
}  // namespace

ObjectTemplate EndingParticleTemplate() {
    return {"Particle_Ending", [](GameObject& root) {
                // The confetti strip along the top edge, a first shower over the whole
                // screen; the fireworks hang from the canvas centre.
                Layout{.position = {0, 0},
                       .size = {0, 40},
                       .anchorMin = Corner::TopLeft,
                       .anchorMax = Corner::TopRight,
                       .pivot = Corner::Top}
                    .ApplyTo(root.Transform());
                ParticleSystem& confetti = root.AddComponent<ParticleSystem>();
                ConfigureConfetti(confetti);
                confetti.playOnAwake = false;

                const Layout wholeScreen{.position = {0, -540},
                                         .size = {0, 1080},
                                         .anchorMin = Corner::TopLeft,
                                         .anchorMax = Corner::TopRight,
                                         .pivot = Corner::Center};
                ParticleSystem& shower = MakeRect(root, "Confetti_Shower", wholeScreen).AddComponent<ParticleSystem>();
                ConfigureConfettiShower(shower);
                shower.playOnAwake = false;

                GameObject& sky = MakeRect(root, "Fireworks", wholeScreen);
                int number = 0;
                for (const Burst& burst : Bursts) {
                    GameObject& object = MakeRect(sky, "FireWork_" + std::to_string(number++),
                                                  Layout::Centered(burst.position, {20, 20}));
                    ParticleSystem& firework = object.AddComponent<ParticleSystem>();
                    ConfigureFireworks(firework);
                    firework.playOnAwake = false;
                    firework.startDelay = burst.startDelay;
                    object.AddComponent<FireWorks>();
                }
                root.SetActive(false);
            }};
}
