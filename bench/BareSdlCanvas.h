#pragma once
#include <SDL.h>

#include <memory>
#include <unordered_map>

#include "bench/DrawList.h"
#include "engine/render/TriangleFiller.h"
#include "engine/resources/Texture.h"

// The baseline: a software renderer on a 1920x1080 picture of its own that
// replays a draw list with nothing but SDL calls. Pictures are uploaded once
// beforehand, as a hand-written program would at load time.
class BareSdlCanvas {
public:
    BareSdlCanvas();
    ~BareSdlCanvas();
    BareSdlCanvas(const BareSdlCanvas&) = delete;
    BareSdlCanvas& operator=(const BareSdlCanvas&) = delete;

    bool Ready() const { return renderer != nullptr; }
    // This canvas's copy of an engine picture, uploaded on first sight or change.
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    void Draw(const DrawList& list);

private:
    struct Copy {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        SDL_Texture* gpu = nullptr;
    };
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TriangleFiller> fills;
    std::unordered_map<const Texture*, Copy> copies;
};
