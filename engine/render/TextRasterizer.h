#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Texture.h"

typedef struct _TTF_Font TTF_Font;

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

    // The lines as they are drawn, each line's width and the height of them
    // all, in pixels.
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int height = 0;
    };

    // Lines break at "\n" and "\r\n", and inside the rectangle's width as
    // LineBreaker chooses. Lines running past the rectangle are cut off. The
    // texture holds the colour everywhere with the glyph coverage as alpha.
    // Null, with an error line in the log, when the font cannot be opened or used.
    static std::shared_ptr<Texture> Rasterize(const Request& request);
    // The lines Rasterize draws for the request; none when the font cannot be used.
    static std::optional<Layout> LayOut(const Request& request);

private:
    static Layout LayOut(TTF_Font* font, std::string_view text, int maxWidth);
};
