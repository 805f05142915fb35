#pragma once
#include <SDL_ttf.h>

#include <filesystem>

// Fonts opened once per (file, pixel size) and kept for the whole run, since
// opening a font file is far slower than drawing with it. Main thread only,
// as SDL_ttf is.
class FontCache {
public:
    // Null, with an error line in the log, when the font cannot be opened.
    static TTF_Font* Get(const std::filesystem::path& file, int pixelSize);
};
