/*
 * Keeps one texture per label and rasterises it again only when its key or its size in pixels
 * changes. Get finds the label's entry and either returns it or refills it in place. Entries of
 * destroyed labels stay in the map until Sweep runs.
 */
#include "engine/render/TextTextureCache.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/TextRasterizer.h"

namespace {
TextRasterizer::HorizontalAlign Horizontal(TextAnchor anchor) {
    // The anchors count row by row, three to a row: value 5 is column 5 % 3 = 2, right, and row 5
    // / 3 = 1, middle. Reordering the enum would break both functions.
    switch (static_cast<int>(anchor) % 3) {
        case 0: return TextRasterizer::HorizontalAlign::Left;
        case 1: return TextRasterizer::HorizontalAlign::Center;
        default: return TextRasterizer::HorizontalAlign::Right;
    }
}

TextRasterizer::VerticalAlign Vertical(TextAnchor anchor) {
    switch (static_cast<int>(anchor) / 3) {
        case 0: return TextRasterizer::VerticalAlign::Top;
        case 1: return TextRasterizer::VerticalAlign::Middle;
        default: return TextRasterizer::VerticalAlign::Bottom;
    }
}

// Rounded pixels are what Get compares, so a scale change too small to alter them rasterises
// nothing.
int Pixels(float canvasUnits, float scale) { return static_cast<int>(std::lround(canvasUnits * scale)); }
}  // namespace

std::shared_ptr<Texture> TextTextureCache::Get(const Text& text, float scale) {
    Text::Key key = text.CacheKey();
    const int pixelSize = Pixels(static_cast<float>(key.fontSize), scale);
    const int width = Pixels(key.size.x, scale), height = Pixels(key.size.y, scale);
    Entry& entry = entries[text.Id().Packed()];
    if (entry.owner == text.Id() && entry.key == key && entry.pixelSize == pixelSize && entry.width == width &&
        entry.height == height)
        return entry.texture;

    entry.owner = text.Id();
    entry.pixelSize = pixelSize;
    entry.width = width;
    entry.height = height;
    // Cleared first, so a label that became empty or has no area returns null instead of its old
    // picture.
    entry.texture = nullptr;
    if (!key.text.empty() && pixelSize > 0 && width > 0 && height > 0) {
        TextRasterizer::Request request;
        request.text = key.text;
        request.font = key.bold ? TextRasterizer::FontStyle::Bold : TextRasterizer::FontStyle::Regular;
        request.pixelSize = pixelSize;
        request.width = width;
        request.height = height;
        request.horizontal = Horizontal(key.alignment);
        request.vertical = Vertical(key.alignment);
        // A failure stays cached as null, so it is logged once per change, not per frame.
        entry.texture = TextRasterizer::Rasterize(request);
        if (entry.texture) entry.texture->name = "text of " + text.Owner().name;
        ++rasterizeCount;
    }
    // Moved last, because the request above still reads the key.
    entry.key = std::move(key);
    return entry.texture;
}

void TextTextureCache::Sweep() {
    // erase already returns the next entry, so the loop steps forward itself only past entries it
    // keeps.
    for (auto it = entries.begin(); it != entries.end();) {
        if (Object::Resolve(it->second.owner))
            ++it;
        else
            it = entries.erase(it);
    }
}
