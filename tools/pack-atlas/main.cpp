// pack-atlas <folder of PNGs> <output path without extension>
// Writes <output>.png and <output>.json, the sheet and index that
// Resources::Load<SpriteAtlas> reads.
#include <iostream>

#include "engine/render/AtlasPacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: pack-atlas <folder of PNGs> <output path without extension>\n";
        return 2;
    }
    return AtlasPacker::PackFolder(argv[1], argv[2]) ? 0 : 1;
}
