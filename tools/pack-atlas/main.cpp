// pack-atlas [--separate] <folder of PNGs> <output path without extension>
// Writes <output>.png and <output>.json, the sheet and index that
// Resources::Load<SpriteAtlas> reads. --separate: the pictures are shown one
// or a few at a time, so the game decodes and uploads each on its own.
#include <iostream>
#include <string>

#include "engine/render/AtlasPacker.h"

int main(int argc, char** argv) {
    const bool separate = argc > 1 && std::string(argv[1]) == "--separate";
    if (argc != 3 + (separate ? 1 : 0)) {
        std::cerr << "usage: pack-atlas [--separate] <folder of PNGs> <output path without extension>\n";
        return 2;
    }
    return AtlasPacker::PackFolder(argv[argc - 2], argv[argc - 1], separate) ? 0 : 1;
}
