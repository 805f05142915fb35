#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/Texture.h"

// Turns a UTF-8 string into a texture the size of its rectangle, with the
// lines already wrapped and placed by alignment, so drawing a label is one
// blit. Meant to run once per change of a label, never per frame.
class TextRasterizer {
public:
    enum class FontStyle { Regular, Bold };
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };
    struct Request {
        std::string text;
        FontStyle font = FontStyle::Regular;
        int pixelSize = 32;
        Color color;
        int width = 0, height = 0;  // the rectangle, in pixels
        HorizontalAlign horizontal = HorizontalAlign::Left;
        VerticalAlign vertical = VerticalAlign::Top;
    };

    // Lines break at "\n" and "\r\n", and at spaces where a line would leave
    // the rectangle; a word wider than the rectangle breaks between
    // characters. Lines running past the rectangle are cut off. The texture
    // holds the colour everywhere with the glyph coverage as alpha. Null,
    // with an error line in the log, when the font cannot be opened or used.
    static std::shared_ptr<Texture> Rasterize(const Request& request);
};
