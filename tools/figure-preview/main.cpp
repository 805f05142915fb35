// figure-preview: draws a skeletal figure's animations into PNG contact
// sheets (one row of frames per animation) so the figures can be checked by
// eye without running the game.
//
//   figure-preview Figures/PIMO [--animation idle] [--frames 8] [--scale 1]
//                  [--root resources] [--out out/figures]

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonDrawList.h"

namespace {
struct Options {
    std::string figure;
    std::string animation;
    int frames = 8;
    float scale = 1;
    std::string root = "resources";
    std::string out = "out/figures";
};

struct Bounds {
    // The limits start inside out, so the first point added sets all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    void Add(float x, float y) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Gives null when the option is the last argument. The && in each test below calls it only
        // after the name has matched, so `i` moves on just once; an option without its value falls
        // through to the final else and fails.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        // atoi and atof give 0 for text that is no number, which the lower limits turn into 1
        // frame and a scale of 0.05.
        if (arg == "--animation" && (v = value()))
            options.animation = v;
        else if (arg == "--frames" && (v = value()))
            options.frames = std::max(1, std::atoi(v));
        else if (arg == "--scale" && (v = value()))
            options.scale = std::max(0.05f, static_cast<float>(std::atof(v)));
        else if (arg == "--root" && (v = value()))
            options.root = v;
        else if (arg == "--out" && (v = value()))
            options.out = v;
        else if (arg.rfind("--", 0) != 0 && options.figure.empty())
            options.figure = arg;
        else
            return false;
    }
    // A second figure name is already refused in the loop, since `figure` is no longer empty by
    // then.
    return !options.figure.empty();
}

// The poses to draw: frames spread evenly from the start to the end.
std::vector<float> FrameTimes(const SkeletalAnimation& animation, int frames) {
    std::vector<float> times;
    // The last frame falls exactly on the end: 8 frames of a 1.4 s animation are 0.2 s apart, from
    // 0 to 1.4. A single frame would divide by zero, so it is taken at 0.
    for (int i = 0; i < frames; ++i)
        times.push_back(frames == 1 ? 0 : animation.duration * static_cast<float>(i) / static_cast<float>(frames - 1));
    return times;
}

// Jumps straight to `time` by setting the new track entry's clock, without playing up to it. The
// world transforms come last because they must follow the pose Apply has just set.
void Pose(Skeleton& skeleton, AnimationState& state, const SkeletalAnimation& animation, float time) {
    state.SetAnimation(0, animation.name, false)->trackTime = time;
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
}

// One PNG in memory: a software renderer draws into a surface, so no window is needed. Ok must be
// checked before drawing, as the constructor reports failure only through it.
class Sheet {
public:
    Sheet(int width, int height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    }
    ~Sheet() {
        // Taken down in the reverse order of making: the textures belong to the renderer, and the
        // renderer draws into the surface.
        for (auto& [texture, sdlTexture] : textures) SDL_DestroyTexture(sdlTexture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    bool Ok() const { return renderer != nullptr; }

    void Clear() {
        SDL_SetRenderDrawColor(renderer, 0x8F, 0xD3, 0xFF, 0xFF);  // the lobby's sky
        SDL_RenderClear(renderer);
    }

    void Ground(int y) {
        SDL_SetRenderDrawColor(renderer, 0x7B, 0xD3, 0x89, 0xFF);
        SDL_Rect grass{0, y, surface->w, surface->h - y};
        SDL_RenderFillRect(renderer, &grass);
    }

    // As the game draws: blended (the cheeks and the dust are see-through,
    // the soft edges fade), one pixel of the sheet being one target unit.
    void Draw(const SkeletonDrawList& list) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        // The cast hands the vertices to SDL as they lie in memory, so their type must keep the
        // layout of SDL_Vertex. A batch without a texture is drawn in its vertex colours alone.
        for (const auto& batch : list.batches)
            SDL_RenderGeometry(
                renderer, TextureOf(batch.texture.get()), reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()),
                static_cast<int>(batch.vertices.size()), batch.indices.data(), static_cast<int>(batch.indices.size()));
    }

    bool Save(const std::string& path) {
        // SDL may hold drawing back in a queue; presenting carries it out, so the surface is
        // complete before it is written.
        SDL_RenderPresent(renderer);
        return IMG_SavePNG(surface, path.c_str()) == 0;
    }

private:
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::map<const Texture*, SDL_Texture*> textures;

    SDL_Texture* TextureOf(const Texture* texture) {
        if (!texture) return nullptr;
        // A new key starts as null. If the texture cannot be made it stays null, and the next
        // batch that uses it tries again.
        auto& sdlTexture = textures[texture];
        if (!sdlTexture) {
            // This surface only borrows the pixels, with rows of width * 4 bytes. The SDL texture
            // gets its own copy, so the surface can be freed right after.
            SDL_Surface* pixels =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(texture->rgba.data()), texture->width,
                                                   texture->height, 32, texture->width * 4, SDL_PIXELFORMAT_RGBA32);
            if (pixels) {
                sdlTexture = SDL_CreateTextureFromSurface(renderer, pixels);
                SDL_FreeSurface(pixels);
            }
        }
        return sdlTexture;
    }
};
}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: figure-preview <figure> [--animation name] [--frames n] [--scale s] "
                     "[--root dir] [--out dir]\n");
        return 2;
    }
    Resources::SetRoot(options.root);
    auto data = Resources::Load<SkeletonData>(options.figure);
    if (!data) return 1;
    // With no subsystem asked for, SDL needs no display.
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    std::filesystem::create_directories(options.out);
    std::string baseName = std::filesystem::path(options.figure).filename().string();

    Skeleton skeleton(data);
    AnimationState state(data);
    int written = 0;
    for (const SkeletalAnimation& animation : data->animations) {
        if (!options.animation.empty() && animation.name != options.animation) continue;
        auto times = FrameTimes(animation, options.frames);

        // One cell size for every frame, from the widest pose.
        Bounds bounds;
        SkeletonDrawList list;
        // The first pass only measures, in the figure's own units; the scale is applied to the
        // bounds afterwards.
        for (float time : times) {
            Pose(skeleton, state, animation, time);
            list.Build(skeleton, {});
            for (const auto& batch : list.batches)
                for (const auto& v : batch.vertices) bounds.Add(v.x, v.y);
        }
        // The origin counts as well, so the ground line is inside the cell, and the bounds make
        // sense even when no pose has a vertex.
        bounds.Add(0, 0);
        const float margin = 20;
        // With x from -50 to 70 and a scale of 2 a cell is 120 * 2 + 40 = 280 pixels wide, and 8
        // frames make a sheet of 2240.
        int cellW = static_cast<int>((bounds.maxX - bounds.minX) * options.scale + 2 * margin);
        int cellH = static_cast<int>((bounds.maxY - bounds.minY) * options.scale + 2 * margin);
        Sheet sheet(cellW * static_cast<int>(times.size()), cellH);
        if (!sheet.Ok()) {
            std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
            return 1;
        }
        sheet.Clear();
        // The figure's y grows upwards and the image's downwards, so the highest point, maxY *
        // scale above the ground, lands exactly on the top margin.
        float groundY = margin + bounds.maxY * options.scale;
        sheet.Ground(static_cast<int>(groundY));
        for (std::size_t i = 0; i < times.size(); ++i) {
            Pose(skeleton, state, animation, times[i]);
            // Taking minX away puts the leftmost point of all the poses on the left margin of cell
            // i, so the figure keeps its place from frame to frame.
            float originX = static_cast<float>(cellW) * static_cast<float>(i) + margin - bounds.minX * options.scale;
            list.Build(skeleton, {options.scale, 0, 0, -options.scale, originX, groundY});
            sheet.Draw(list);
        }
        std::string path = options.out + "/" + baseName + "_" + animation.name + ".png";
        if (!sheet.Save(path)) {
            std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), SDL_GetError());
            return 1;
        }
        std::printf("%s (%.2f s, %zu frames)\n", path.c_str(), animation.duration, times.size());
        ++written;
    }
    // Each sheet lives within one turn of the loop, so its SDL objects are gone by now.
    SDL_Quit();
    if (written == 0)
        std::fprintf(stderr, "no animation \"%s\" in %s\n", options.animation.c_str(), options.figure.c_str());
    return written > 0 ? 0 : 1;
}
