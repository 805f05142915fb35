// Sprite atlas indexes, read beside a small valid sheet.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "tests/fuzz/FuzzFolder.h"

// Writes the input as an atlas index beside a sheet, loads it by resource name, and requires each
// listed name to give a sprite with a texture and a region inside it; an index that does not load
// ends the run quietly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    static const bool sheetWritten = [] {
        std::filesystem::create_directories(FuzzFolder() / "Atlas");
        Texture sheet(64, 32);
        return ImageWriter::SavePNG(sheet, FuzzFolder() / "Atlas" / "sheet.png");
    }();
    if (!sheetWritten) std::abort();
    Resources::SetRoot(FuzzFolder());
    // Each input reuses the name Atlas/Fuzz, so nothing cached from the previous one may answer
    // for it.
    Resources::ClearCache();
    std::ofstream(FuzzFolder() / "Atlas" / "Fuzz.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto atlas = SpriteAtlas::LoadResource("Atlas/Fuzz");
    if (!atlas) return 0;
    for (const std::string& name : atlas->Names()) {
        auto sprite = atlas->GetSprite(name);
        if (!sprite || !sprite->texture) std::abort();
        const auto& r = sprite->region;
        // The far edges are exclusive: on a 64-wide texture, x 60 with width 4 passes and width 5
        // aborts.
        if (r.x < 0 || r.y < 0 || r.x + r.width > sprite->texture->width || r.y + r.height > sprite->texture->height)
            std::abort();
    }
    return 0;
}
