// The start-up and window-memory baseline: a bare SDL program that opens a
// 1280x720 window with the renderer the game asks for (accelerated with
// vsync, else software), draws one frame and reports the CPU seconds and
// wall seconds since the process began, then stays up for SECONDS more
// (0 unless told) so its resident memory can be read.
//   bench_bare_window [SECONDS]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app/ProcessClock.h"

int main(int argc, char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bench_bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 143, 211, 255, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::printf("{\"first_frame_cpu_seconds\": %.6f, \"first_frame_wall_seconds\": %.6f}\n", ProcessClock::CpuSeconds(),
                ProcessClock::AgeSeconds());
    std::fflush(stdout);
    const Uint32 stay = argc > 1 ? static_cast<Uint32>(std::atof(argv[1]) * 1000) : 0;
    bool quit = false;
    for (const Uint32 start = SDL_GetTicks(); !quit && SDL_GetTicks() - start < stay;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) quit = quit || event.type == SDL_QUIT;
        SDL_Delay(10);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
