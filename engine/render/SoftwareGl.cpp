#include "engine/render/SoftwareGl.h"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
// The user asked Mesa for its software rasteriser.
bool SoftwareGlAsked() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    return forced && *forced && std::strcmp(forced, "0") != 0 && std::strcmp(forced, "false") != 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)
// A GPU reaches an X client's GL through one of these: Mesa's hardware
// drivers through DRI3 or DRI2, NVIDIA's own through NV-GLX. An X server
// offering none (Xvfb, Xvnc) leaves Mesa its software rasteriser.
// Asked through the libX11 SDL has loaded, so the game needs no link of its own to it.
bool X11ServerOffersGpuGl(Display* display) {
    using QueryExtension = Bool (*)(Display*, const char*, int*, int*, int*);
    void* x11 = SDL_LoadObject("libX11.so.6");
    auto query = x11 ? reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension")) : nullptr;
    bool offered = !query;  // unable to ask: let the driver be tried
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, firstEvent = 0, firstError = 0;
        if (query && query(display, extension, &opcode, &firstEvent, &firstError)) offered = true;
    }
    if (x11) SDL_UnloadObject(x11);
    return offered;
}
#endif
}  // namespace

bool WindowHasOnlySoftwareGl(SDL_Window* window) {
    if (SoftwareGlAsked()) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display)
        return !X11ServerOffersGpuGl(info.info.x11.display);
#else
    (void)window;
#endif
    return false;
}
