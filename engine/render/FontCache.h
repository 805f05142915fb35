#pragma once
#include <SDL_ttf.h>

#include <filesystem>

// Fonts opened once per (file, pixel size) and kept for the whole process,
// since opening a font file is far slower than drawing with it. One per
// process, not per engine, on purpose: a font file does not change from one
// run to the next, and SDL_ttf itself is process-wide. Main thread only, as
// SDL_ttf is.
class FontCache {
public:
    // Null, with an error line in the log, when the font cannot be opened.
    static TTF_Font* Get(const std::filesystem::path& file, int pixelSize);
};
