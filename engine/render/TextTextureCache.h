#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/resources/Texture.h"
#include "engine/ui/Text.h"

// One rasterised texture per label, made again only when the label's
// Text::Key or the output scale changes. Glyphs are white so the label's
// colour is applied when drawing.
class TextTextureCache {
public:
    // The label at `scale` output pixels per canvas unit; null when there is
    // nothing to draw or the text could not be rasterised.
    std::shared_ptr<Texture> Get(const Text& text, float scale);
    // Forgets labels that have been destroyed.
    void Sweep();
    std::size_t Size() const { return entries.size(); }
    // How many times a label was rasterised, for checking the cache works.
    std::uint64_t RasterizeCount() const { return rasterizeCount; }

private:
    struct Entry {
        ObjectId owner;
        Text::Key key;
        int pixelSize = 0, width = 0, height = 0;
        std::shared_ptr<Texture> texture;
    };

    std::unordered_map<std::uint64_t, Entry> entries;
    std::uint64_t rasterizeCount = 0;
};
