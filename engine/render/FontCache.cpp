/*
 * Opens fonts through SDL_ttf on demand and keeps them in a map keyed by path text and pixel size,
 * starting the library on the first request.
 */
#include "engine/render/FontCache.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace {
struct FontClose {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};

bool InitOnce() {
    // A failed start is kept too: logged once, then null for each later request.
    static const bool ready = [] {
        if (TTF_Init() == 0) return true;
        Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
        return false;
    }();
    return ready;
}
}  // namespace

TTF_Font* FontCache::Get(const std::filesystem::path& file, int pixelSize) {
    if (!InitOnce()) return nullptr;
    static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontClose>> fonts;
    auto key = std::make_pair(file.string(), pixelSize);
    auto found = fonts.find(key);
    if (found != fonts.end()) return found->second.get();
    TTF_Font* font = TTF_OpenFont(key.first.c_str(), pixelSize);
    // Failures are not stored, so the next request tries the file again.
    if (!font) {
        Log::Error("Font not opened: " + key.first + ": " + TTF_GetError());
        return nullptr;
    }
    fonts.emplace(std::move(key), font);
    return font;
}
