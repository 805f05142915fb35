// One frame of a busy screen drawn headless (software renderer, 1920x1080):
// 300 sprites from one atlas and 40 text labels, through the engine's tree
// pass and, for comparison, as a bare SDL loop over the same pictures with
// the text rasterised beforehand. Prints CPU time per frame and the ratio.
// On a busy machine run
//   bench_frame --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
// so both see the same load; the ratio then uses the medians.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/TextRasterizer.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scene/SceneKit.h"

namespace {
// The atlas is 4 by 4 cells of 64 pixels, so 256 pixels square with cells 0 to 15. The engine
// sprites and the bare loop both work out their source rectangles from these two numbers.
constexpr int cellSize = 64, cellsPerRow = 4;
constexpr int spriteCount = 300, labelCount = 40, fontSize = 40;
const Color sky = Color::FromHex(0x8FD3FF);

struct SpritePlacement {
    int cell;
    SDL_FRect rect;
    Color tint;
};
struct LabelPlacement {
    std::string text;
    SDL_FRect rect;
    Color color;
};
struct Screen {
    std::vector<SpritePlacement> sprites;
    std::vector<LabelPlacement> labels;
};

// 4x4 discs of the palette with soft edges, so blending does real work.
std::shared_ptr<Texture> MakeAtlas() {
    // With four cells in a row, cell % 4 is the column, so each column of discs has one colour.
    const unsigned palette[] = {0xFFD449, 0xFF7A59, 0x9B7BFF, 0x7BD389};
    auto atlas = std::make_shared<Texture>(cellSize * cellsPerRow, cellSize * cellsPerRow);
    atlas->name = "bench atlas";
    for (int y = 0; y < atlas->height; ++y)
        for (int x = 0; x < atlas->width; ++x) {
            const int cell = (y / cellSize) * cellsPerRow + x / cellSize;
            // Distances run from the cell's centre to the pixel's centre: x 0 gives -31.5 and x 63
            // gives 31.5, so the disc is symmetric.
            const float dx = x % cellSize - cellSize / 2.0f + 0.5f, dy = y % cellSize - cellSize / 2.0f + 0.5f;
            const float edge = cellSize / 2.0f - 1 - std::sqrt(dx * dx + dy * dy);
            const Color color = Color::FromHex(palette[cell % 4]);
            std::uint8_t* pixel = &atlas->rgba[(static_cast<std::size_t>(y) * atlas->width + x) * 4];
            pixel[0] = static_cast<std::uint8_t>(color.r * 255);
            pixel[1] = static_cast<std::uint8_t>(color.g * 255);
            pixel[2] = static_cast<std::uint8_t>(color.b * 255);
            // Alpha fades over one pixel around a radius of 31: 255 from half a pixel inside it,
            // 127 exactly on it, 0 from half a pixel outside.
            pixel[3] = static_cast<std::uint8_t>(std::clamp(edge + 0.5f, 0.0f, 1.0f) * 255);
        }
    return atlas;
}

Screen MakeScreen() {
    // The fixed seed gives both benchmarks the same placements. Adding, removing or reordering a
    // Random call below changes the whole screen, and with it the load being timed.
    Random::Seed(7);
    Screen screen;
    for (int i = 0; i < spriteCount; ++i) {
        // Every third sprite gets a random size and so needs scaling; the other 200 keep the size
        // of their cell.
        const float side = i % 3 == 0 ? Random::Range(48.0f, 160.0f) : static_cast<float>(cellSize);
        // Braced initialisers are evaluated left to right, so the cell, x and y are drawn in a
        // fixed order. Subtracting side keeps the whole sprite on the screen. Every fifth sprite
        // is translucent.
        screen.sprites.push_back({Random::Range(0, cellsPerRow * cellsPerRow),
                                  {Random::Range(0.0f, 1920 - side), Random::Range(0.0f, 1080 - side), side, side},
                                  {1, 1, 1, i % 5 == 0 ? 0.6f : 1.0f}});
    }
    // Five columns and eight rows: label 39 lands in column 4, row 7, at x 1540 and y 930, and
    // ends at 1880 by 1010, inside the screen.
    for (int i = 0; i < labelCount; ++i)
        screen.labels.push_back({"Label " + std::to_string(i) + " 피모",
                                 {static_cast<float>(i % 5) * 380 + 20, static_cast<float>(i / 5) * 130 + 20, 340, 80},
                                 Color::FromHex(0x3A3A55)});
    return screen;
}

std::shared_ptr<Sprite> CellSprite(const std::shared_ptr<Texture>& atlas, int cell) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = atlas;
    // Cell 6 is column 2 of row 1, so its region starts at 128, 64.
    sprite->region = {(cell % cellsPerRow) * cellSize, (cell / cellsPerRow) * cellSize, cellSize, cellSize};
    return sprite;
}

// The placements are screen rectangles (y down from the top left), so they
// hang from the canvas's top-left corner.
Layout FromTopLeft(const SDL_FRect& rect) {
    // The offset's y is negated because the placements count downwards: a rectangle at y 150 gets
    // the offset -150.
    return Layout::Pinned(Corner::TopLeft, {rect.x, -rect.y}, {rect.w, rect.h});
}

// Adds the background, then the sprites, then the labels, the order in which BareSdlFrame draws
// them. Sprites showing the same cell share one Sprite object, and all cells share the atlas.
void BuildScene(Scene& scene, const Screen& screen, const std::shared_ptr<Texture>& atlas) {
    GameObject& canvas = MakeCanvas(scene);
    MakeImage(canvas, "Background", Layout::Fill(), sky);
    std::vector<std::shared_ptr<Sprite>> cells;
    for (int cell = 0; cell < cellsPerRow * cellsPerRow; ++cell) cells.push_back(CellSprite(atlas, cell));
    for (const SpritePlacement& placed : screen.sprites)
        MakeImage(canvas, "Sprite", FromTopLeft(placed.rect), placed.tint).sprite = cells[placed.cell];
    for (const LabelPlacement& placed : screen.labels)
        MakeLabel(canvas, "Label", FromTopLeft(placed.rect), "",
                  {.fontSize = fontSize, .bold = false, .color = placed.color})
            .SetText(placed.text);
}

// The two string literals join at compile time, so PIMO_SOURCE_DIR has to be defined as a quoted
// string.
void UseResources() { Resources::SetRoot(PIMO_SOURCE_DIR "/resources"); }

// Only the body of the loop over state is timed; building the scene and the first draw stay
// outside it.
void EngineFrame(benchmark::State& state) {
    Engine engine;
    UseResources();
    const Screen screen = MakeScreen();
    Scene& scene = engine.ActiveScene();
    BuildScene(scene, screen, MakeAtlas());
    auto canvas = CanvasRenderer::CreateOffscreen();
    if (!canvas) {
        state.SkipWithError("no offscreen canvas");
        return;
    }
    canvas->DrawFrame(scene);  // text rasterised and pictures uploaded once, as in the game
    for (auto _ : state) canvas->DrawFrame(scene);
}

// Rounds to the nearest step, so 0.6 becomes 153. Values must lie in 0 to 1, since the cast would
// wrap anything larger.
Uint8 Byte(float value) { return static_cast<Uint8>(std::lround(value * 255)); }

// Makes a texture in the pixel format of the surface BareSdlFrame draws on. The caller owns the
// result and destroys it before the renderer.
SDL_Texture* Upload(SDL_Renderer* renderer, const Texture& texture) {
    SDL_Texture* gpu =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, texture.width, texture.height);
    // Both formats take 4 bytes a pixel, so the size and the row pitch stay the same and only the
    // channel order changes.
    std::vector<std::uint8_t> converted(texture.rgba.size());
    SDL_ConvertPixels(texture.width, texture.height, SDL_PIXELFORMAT_RGBA32, texture.rgba.data(), texture.width * 4,
                      SDL_PIXELFORMAT_ARGB8888, converted.data(), texture.width * 4);
    SDL_UpdateTexture(gpu, nullptr, converted.data(), texture.width * 4);
    SDL_SetTextureBlendMode(gpu, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(gpu, SDL_ScaleModeLinear);  // as the engine scales its pictures
    return gpu;
}

void BareSdlFrame(benchmark::State& state) {
    Engine engine;  // for the resources root, the random source and the log
    UseResources();
    const Screen screen = MakeScreen();
    // The software renderer draws straight into this surface, which therefore has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    SDL_Texture* atlas = Upload(renderer, *MakeAtlas());
    std::vector<SDL_Texture*> labels;
    for (const LabelPlacement& placed : screen.labels) {
        // The request carries no colour; the loop below applies it to the finished texture as a
        // colour mod.
        TextRasterizer::Request request;
        request.text = placed.text;
        request.pixelSize = fontSize;
        request.width = static_cast<int>(placed.rect.w);
        request.height = static_cast<int>(placed.rect.h);
        request.horizontal = TextRasterizer::HorizontalAlign::Center;
        request.vertical = TextRasterizer::VerticalAlign::Middle;
        labels.push_back(Upload(renderer, *TextRasterizer::Rasterize(request)));
    }
    const SDL_FRect background{0, 0, 1920, 1080};
    for (auto _ : state) {
        // The clear is part of the timed work, although the background then covers every pixel of
        // it.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderDrawColor(renderer, Byte(sky.r), Byte(sky.g), Byte(sky.b), 255);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);  // opaque: a plain fill
        SDL_RenderFillRectF(renderer, &background);
        for (const SpritePlacement& placed : screen.sprites) {
            const SDL_Rect source{(placed.cell % cellsPerRow) * cellSize, (placed.cell / cellsPerRow) * cellSize,
                                  cellSize, cellSize};
            // Colour and alpha mods stay on the texture until changed, and all sprites share the
            // atlas. Without setting them each time, a sprite with alpha 0.6 would leave the next
            // ones translucent too.
            SDL_SetTextureColorMod(atlas, Byte(placed.tint.r), Byte(placed.tint.g), Byte(placed.tint.b));
            SDL_SetTextureAlphaMod(atlas, Byte(placed.tint.a));
            SDL_RenderCopyF(renderer, atlas, &source, &placed.rect);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const Color& color = screen.labels[i].color;
            SDL_SetTextureColorMod(labels[i], Byte(color.r), Byte(color.g), Byte(color.b));
            SDL_RenderCopyF(renderer, labels[i], nullptr, &screen.labels[i].rect);
        }
        // SDL may queue draw calls; flushing carries them out within the iteration that is being
        // timed.
        SDL_RenderFlush(renderer);
    }
    // Textures go before their renderer, which would otherwise free them itself, and the surface
    // goes last.
    for (SDL_Texture* label : labels) SDL_DestroyTexture(label);
    SDL_DestroyTexture(atlas);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Each benchmark is registered under its function's name, which main looks up again for the ratio;
// rename both together.
BENCHMARK(EngineFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BareSdlFrame)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's CPU time per frame for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpuTime;

    // With --benchmark_repetitions the median stands for the benchmark.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Single repetitions overwrite one another until a median arrives; from then on
            // medianSeen keeps later ones from replacing it. run_name leaves out the aggregate's
            // suffix, so both kinds share a key.
            if (run.run_type == Run::RT_Iteration && !medianSeen.contains(run.run_name.str()))
                cpuTime[run.run_name.str()] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The time is per iteration in the benchmark's own unit. Both use milliseconds, so
                // the two can be divided directly.
                cpuTime[run.run_name.str()] = run.GetAdjustedCPUTime();
                medianSeen.insert(run.run_name.str());
            }
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medianSeen;
};
}  // namespace

int main(int argc, char** argv) {
    // Takes the flags it knows out of argv, so whatever is left over is reported as unrecognised.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave either benchmark out, and then no ratio is printed.
    // The goal is only shown: missing it does not change the exit code.
    const auto engine = reporter.cpuTime.find("EngineFrame"), bare = reporter.cpuTime.find("BareSdlFrame");
    if (engine != reporter.cpuTime.end() && bare != reporter.cpuTime.end() && bare->second > 0)
        std::printf("engine / bare SDL CPU time per frame: %.3f (goal: at most 1.3)\n", engine->second / bare->second);
    benchmark::Shutdown();
    return 0;
}
