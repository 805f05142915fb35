#pragma once
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

// A UTF-8 label, wrapped inside its rectangle and placed by `alignment`.
// The renderer rasterises it once per change of Key() and keeps the texture.
// Colour is left out of the key on purpose: glyphs are rasterised white and
// tinted with TintedColor(), so colour and fade tweens never re-rasterise.
class Text : public Graphic {
public:
    struct Key {
        std::string text;
        int fontSize = 0;
        bool bold = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        Vec2 size;
        friend bool operator==(const Key&, const Key&) = default;
    };

    Text() { color = Color::FromHex(0x3A3A55); }

    std::string text;
    int fontSize = 40;  // canvas units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // Bytes that are not UTF-8 show as U+FFFD rather than reaching the font code.
    void SetText(std::string value) { text = Utf8::IsValid(value) ? std::move(value) : Utf8::Repaired(value); }
    const std::string& GetText() const { return text; }

    Key CacheKey() const;
    void Draw(DrawContext& context) override;
    bool DrawnArea(Vec2& min, Vec2& max) const override;
};
