/*
 * Turns a text request into a texture: the text is split into lines, and each line is rendered in
 * white and stamped into the alpha channel at its aligned place. The public LayOut and Rasterize
 * both get their lines from the private LayOut, so a change to wrapping there reaches measuring
 * and drawing alike.
 */
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/FontCache.h"
#include "engine/render/LineBreaker.h"
#include "engine/render/SdlSurface.h"
#include "engine/resources/Resources.h"

namespace {
const char* FontPath(TextRasterizer::FontStyle style) {
    return style == TextRasterizer::FontStyle::Bold ? "Fonts/NanumSquareRoundB" : "Fonts/NanumSquareRoundR";
}

int TextWidth(TTF_Font* font, const std::string& text) {
    int width = 0, height = 0;
    // A failed measurement counts as 0, like empty text, and Rasterize skips lines of width 0.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) return 0;
    return width;
}

// Empty parts are kept, so blank lines survive: "a\n\nb" gives "a", "" and "b", and an empty text
// gives one empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

TTF_Font* OpenFont(const TextRasterizer::Request& request) {
    auto fontFile = Resources::FindFile(FontPath(request.font), {".ttf"});
    if (!fontFile) {
        Log::Error(std::string("Font not found: ") + FontPath(request.font) + ".ttf");
        return nullptr;
    }
    return FontCache::Get(*fontFile, request.pixelSize);
}

// Coverage of a rendered line (white glyphs) becomes alpha in the texture.
void Stamp(Texture& texture, const SDL_Surface& glyphs, int left, int top, std::uint8_t alpha) {
    const SDL_PixelFormat& format = *glyphs.format;
    // Starting at -top skips the rows above the texture: with top at -5 the first row read is 5.
    // Columns are cropped the same way.
    for (int y = std::max(0, -top); y < glyphs.h && top + y < texture.height; ++y) {
        // The pitch is in bytes and may exceed the width times 4, so the row is found by byte
        // address.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs.pixels) +
                                                                 static_cast<std::size_t>(y) * glyphs.pitch);
        for (int x = std::max(0, -left); x < glyphs.w && left + x < texture.width; ++x) {
            const std::uint32_t coverage = (row[x] & format.Amask) >> format.Ashift;
            std::uint8_t& target =
                texture.rgba[(static_cast<std::size_t>(top + y) * texture.width + (left + x)) * 4 + 3];
            // Where lines overlap the stronger alpha stays, so the empty part of a later line does
            // not erase an earlier one. Coverage 128 at alpha 128 gives 64.
            target = std::max<std::uint8_t>(target, static_cast<std::uint8_t>(coverage * alpha / 255));
        }
    }
}

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

int Offset(int room, int used, TextRasterizer::HorizontalAlign align) {
    using Align = TextRasterizer::HorizontalAlign;
    // Negative when the line is wider than the room: 100 and 120 centred give -10, and Stamp then
    // crops both ends.
    return align == Align::Left ? 0 : align == Align::Center ? (room - used) / 2 : room - used;
}

int Offset(int room, int used, TextRasterizer::VerticalAlign align) {
    using Align = TextRasterizer::VerticalAlign;
    return align == Align::Top ? 0 : align == Align::Middle ? (room - used) / 2 : room - used;
}
}  // namespace

TextRasterizer::Layout TextRasterizer::LayOut(TTF_Font* font, std::string_view text, int maxWidth) {
    Layout layout;
    const LineBreaker::Measure measure = [font](std::string_view piece) { return TextWidth(font, std::string(piece)); };
    for (std::string_view paragraph : Split(text, '\n')) {
        // Splitting at "\n" leaves the "\r" of "\r\n" at the end of the paragraph, where it would
        // be measured and drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        for (std::string& line : LineBreaker::Break(paragraph, maxWidth, measure)) {
            layout.widths.push_back(measure(line));
            layout.lines.push_back(std::move(line));
        }
    }
    // The last line adds its font height instead of a full skip: three lines with a skip of 40 and
    // a height of 36 make 2 * 40 + 36 = 116.
    layout.height = static_cast<int>(layout.lines.size() - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
    return layout;
}

std::optional<TextRasterizer::Layout> TextRasterizer::LayOut(const Request& request) {
    if (request.pixelSize <= 0) return std::nullopt;
    TTF_Font* font = OpenFont(request);
    if (!font) return std::nullopt;
    return LayOut(font, request.text, request.width);
}

std::shared_ptr<Texture> TextRasterizer::Rasterize(const Request& request) {
    auto texture = std::make_shared<Texture>(std::max(0, request.width), std::max(0, request.height));
    const std::uint8_t r = ToByte(request.color.r), g = ToByte(request.color.g), b = ToByte(request.color.b);
    // The colour also goes under pixels without glyphs, so filtering at a glyph's edge does not
    // blend in another colour. Alpha is left to Stamp.
    for (std::size_t i = 0; i < texture->rgba.size(); i += 4) {
        texture->rgba[i] = r;
        texture->rgba[i + 1] = g;
        texture->rgba[i + 2] = b;
    }
    // Nothing to draw is not a failure: the texture comes back without glyphs, and null is kept
    // for font trouble.
    if (request.text.empty() || request.pixelSize <= 0 || texture->width == 0 || texture->height == 0) return texture;

    TTF_Font* font = OpenFont(request);
    if (!font) return nullptr;
    const Layout layout = LayOut(font, request.text, texture->width);
    // Text taller than the rectangle can start above it: a height of 50 and a layout of 80 in the
    // middle give -15.
    int top = Offset(texture->height, layout.height, request.vertical);
    for (const std::string& line : layout.lines) {
        // Blank lines are not rendered, since SDL_ttf refuses text of zero width and that would
        // fail the whole label. They still move `top` down below.
        if (top < texture->height && TextWidth(font, line) > 0) {
            SdlSurface glyphs(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
            if (!glyphs) {
                Log::Error(std::string("Text line not rendered: ") + TTF_GetError());
                return nullptr;
            }
            Stamp(*texture, *glyphs, Offset(texture->width, glyphs->w, request.horizontal), top,
                  ToByte(request.color.a));
        }
        top += TTF_FontLineSkip(font);
    }
    return texture;
}
