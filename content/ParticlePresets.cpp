/*
 * Fills in particle systems for the game's effects and draws the two small white pictures they
 * use. Each picture is painted pixel by pixel on first use and then shared by the systems that
 * show it. The confetti shower builds on the plain confetti; the other presets stand alone. Fields
 * a preset does not assign keep their earlier value: fireworks and dust, for example, leave
 * startRotation and angularVelocity untouched.
 */
#include "content/ParticlePresets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
std::vector<Color> Palette() {
    return {Color::FromHex(0xFF7A59), Color::FromHex(0xFFD449), Color::FromHex(0x9B7BFF), Color::FromHex(0x7BD389),
            Color::FromHex(0x8FD3FF)};
}

// White pictures, so each particle's colour tints them.
std::shared_ptr<Sprite> MakeWhiteSprite(int width, int height, float (*alphaAt)(float x, float y), const char* name) {
    auto texture = std::make_shared<Texture>(width, height);
    texture->name = name;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // centre of the pixel, -1..1 across the picture
            float fx = (x + 0.5f) / width * 2 - 1, fy = (y + 0.5f) / height * 2 - 1;
            // Four bytes per pixel, row after row; the cast makes the index be computed in size_t,
            // not int.
            std::uint8_t* pixel = &texture->rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = 255;
            // The clamp matters for the star, whose core and two rays add up to about 3 near the
            // centre and would overflow the byte.
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(alphaAt(fx, fy), 0.0f, 1.0f) * 255));
        }
    return Sprite::WholeTexture(texture, name);
}

const std::shared_ptr<Sprite>& ConfettiPiece() {
    static const auto sprite = MakeWhiteSprite(
        8, 4, [](float, float) { return 1.0f; }, "fx_confetti");
    return sprite;
}

// A four-pointed star: a soft core with thin rays along both axes.
const std::shared_ptr<Sprite>& SparkleStar() {
    static const auto sprite = MakeWhiteSprite(
        32, 32,
        [](float x, float y) {
            // The core falls to about 37% at distance 0.2, since 0.2 squared over 0.04 is 1.
            float core = std::exp(-(x * x + y * y) / 0.04f);
            // Each ray is narrow across one axis and long along the other: the first runs
            // vertically, the second horizontally. At the tip, about 0.14 of the alpha is left.
            float rays = std::exp(-(x * x) / 0.008f - (y * y) / 0.5f) + std::exp(-(y * y) / 0.008f - (x * x) / 0.5f);
            return core + rays;
        },
        "fx_sparkle");
    return sprite;
}
}  // namespace

// A big round burst of bright sparkles that hang a moment before they sink
// and fade, so it reads as a firework beside the small confetti.
void ConfigureFireworks(ParticleSystem& system) {
    system.duration = 1.8f;
    system.looping = true;
    system.rateOverTime = 0;
    system.bursts = {{0, 110}};
    // The longest life, 1.6, is shorter than the 1.8 cycle, so one burst is gone before the next
    // begins.
    system.startLifetime = {1.1f, 1.6f};
    system.startSpeed = {420, 560};
    system.directionAngle = 90;
    system.directionSpread = 360;
    system.startSize = {30, 48};
    system.startColors = Palette();
    system.sizeOverLifetime = {1, 0.3f};
    system.colorOverLifetime = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
    system.gravity = 220;
    system.shape = ParticleSystem::Shape::Point;
    system.sprite = SparkleStar();
    system.maxParticles = 240;
}

void ConfigureConfetti(ParticleSystem& system) {
    system.duration = 5;
    system.looping = true;
    // At 40 a second and at most 7 seconds of life about 280 pieces are alive, below the limit of
    // 400.
    system.rateOverTime = 40;
    system.bursts.clear();
    system.startLifetime = {5, 7};
    system.startSpeed = {140, 260};  // across the whole screen in its lifetime
    system.directionAngle = 270;     // straight down
    system.directionSpread = 40;
    system.startSize = {16, 26};
    system.startRotation = {0, 360};
    system.angularVelocity = {-240, 240};
    system.startColors = Palette();
    system.sizeOverLifetime = {1, 1};
    system.colorOverLifetime = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
    system.gravity = 40;
    system.shape = ParticleSystem::Shape::Rect;
    system.sprite = ConfettiPiece();
    system.maxParticles = 400;
}

void ConfigureConfettiShower(ParticleSystem& system) {
    // Must come first, as the lines below override parts of it. Palette, sprite, spin, gravity and
    // the Rect shape carry over, so a change to the confetti changes the shower too.
    ConfigureConfetti(system);
    system.duration = 1;
    system.looping = false;
    system.rateOverTime = 0;
    system.bursts = {{0, 160}};
    system.startLifetime = {3, 5};
    system.startSpeed = {20, 90};
    // Equal to the burst above; a larger burst needs a larger limit with it.
    system.maxParticles = 160;
}

void ConfigureDustPuff(ParticleSystem& system) {
    system.duration = 0.6f;
    system.looping = false;
    system.rateOverTime = 0;
    system.bursts = {{0, 10}};
    system.startLifetime = {0.4f, 0.7f};
    system.startSpeed = {60, 140};
    system.directionAngle = 90;  // out to the sides and up, away from the ground
    system.directionSpread = 180;
    system.startSize = {16, 30};
    system.startColors = {Color::FromHex(0xFFFFFF), Color::FromHex(0xE8E8EE), Color::FromHex(0xCFCFD8)};
    // Each puff grows while it fades: one born at size 16 goes from 9.6 to 22.4.
    system.sizeOverLifetime = {0.6f, 1.4f};
    system.colorOverLifetime = {Color{1, 1, 1, 0.9f}, Color{1, 1, 1, 0}};
    system.gravity = 0;
    system.shape = ParticleSystem::Shape::Circle;
    system.shapeRadius = 20;
    // Clears any picture set earlier, so the puff does not show a star or a paper piece.
    system.sprite = nullptr;
    system.maxParticles = 30;
}

void ConfigureShinySparkle(ParticleSystem& system) {
    system.duration = 1;
    system.looping = true;
    system.rateOverTime = 12;
    // Drops bursts left from an earlier setup, so only the steady rate emits; at 12 a second and
    // at most 1 second of life, about 12 stars show at once.
    system.bursts.clear();
    system.startLifetime = {0.6f, 1.0f};
    system.startSpeed = {5, 20};
    system.directionAngle = 90;
    system.directionSpread = 360;
    system.startSize = {36, 64};
    system.startRotation = {0, 45};
    system.angularVelocity = {-30, 30};
    system.startColors = {Color::FromHex(0xFFFFFF), Color::FromHex(0xFFD449)};
    system.sizeOverLifetime = {0.4f, 1.0f};
    system.colorOverLifetime = {Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
    system.gravity = 0;
    system.shape = ParticleSystem::Shape::RectEdge;
    system.sprite = SparkleStar();
    system.maxParticles = 40;
}
