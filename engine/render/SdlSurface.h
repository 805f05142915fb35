#pragma once
#include <SDL.h>

#include <memory>

// An SDL surface freed when it goes out of scope, so early returns on bad
// input cannot leak decoded pixels.
struct SdlSurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;
