/*
 * Checks rasterized text without reference pictures. Each test fills in a request, has it drawn
 * into a texture and reduces the pixels to a bounding box and a sum of alpha. The box shows where
 * the text went and how many lines it took, while the sum shows whether characters were lost or
 * drawn heavier. Most comparisons are between two drawings of similar text, which keeps the tests
 * from depending on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextRasterizer.h"
#include "engine/resources/Resources.h"

namespace {
using Request = TextRasterizer::Request;
using H = TextRasterizer::HorizontalAlign;
using V = TextRasterizer::VerticalAlign;

// Bounding box and total of every pixel with any alpha.
struct Ink {
    // The minimums start far too large and the maximums at -1, so the first inked pixel sets all
    // four. If none is found maxX stays at -1, which is what Empty tests. The height and centres
    // are meaningless then, so check Empty first. Both ends are inclusive, hence the + 1 in
    // Height.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    long long total = 0;
    bool Empty() const { return maxX < 0; }
    int Height() const { return maxY - minY + 1; }
    int CentreX() const { return (minX + maxX) / 2; }
    int CentreY() const { return (minY + maxY) / 2; }
};

Ink InkOf(const Texture& texture) {
    Ink ink;
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x)
            if (std::uint8_t a = texture.AlphaAt(x, y)) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ink.total += a;
            }
    return ink;
}

class TextRasterizerTest : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetRoot("resources"); }

    // Fills in what the tests share and leaves alignment, colour and font at the request's
    // defaults. Tests that compare two drawings rely on the pixel size being the same in both.
    static Request Text(std::string text, int width, int height) {
        Request request;
        request.text = std::move(text);
        request.pixelSize = 40;
        request.width = width;
        request.height = height;
        return request;
    }

    // Uses EXPECT because the ASSERT macros can't be used in a function that returns a value. A
    // missing texture is therefore recorded as a failure and handed on as an empty Ink, which
    // avoids dereferencing null.
    static Ink Draw(const Request& request) {
        auto texture = TextRasterizer::Rasterize(request);
        EXPECT_TRUE(texture);
        if (!texture) return {};
        EXPECT_EQ(texture->width, request.width);
        EXPECT_EQ(texture->height, request.height);
        return InkOf(*texture);
    }
};

TEST_F(TextRasterizerTest, PlacesKoreanAndLatinByAlignment) {
    // The ink's left edge, centre or right edge, by horizontal alignment, and
    // its vertical centre, in an 800x300 rectangle.
    struct Case {
        H horizontal;
        V vertical;
        int x, centreY;
    };
    // The numbers follow from the rectangle: column 799 is the last of 800, (400, 150) is its
    // middle, and the bottom line's centre at 275 mirrors the top one's, 300 - 25.
    const Case cases[] = {
        {H::Left, V::Top, 0, 25},         {H::Center, V::Top, 400, 25},    {H::Right, V::Top, 799, 25},
        {H::Center, V::Middle, 400, 150}, {H::Right, V::Bottom, 799, 275},
    };
    for (const Case& c : cases) {
        // Packs both alignments into one number for the failure message, the horizontal one in the
        // tens.
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        Request request = Text("안녕 Hello", 800, 300);
        request.horizontal = c.horizontal;
        request.vertical = c.vertical;
        const Ink ink = Draw(request);
        ASSERT_FALSE(ink.Empty());
        EXPECT_LT(ink.maxX - ink.minX, 300);  // one short line, not the whole width
        // Picks the part of the ink that the alignment pins down; the other edge depends on how
        // wide the text comes out.
        const int x = c.horizontal == H::Left ? ink.minX : c.horizontal == H::Center ? ink.CentreX() : ink.maxX;
        EXPECT_NEAR(x, c.x, 8);
        EXPECT_NEAR(ink.CentreY(), c.centreY, 12);
    }
}

TEST_F(TextRasterizerTest, WrapsAtSpacesInsideANarrowRectangle) {
    const std::string text = "사과 바나나 포도 apple banana grape";
    const Ink wide = Draw(Text(text, 1200, 400));
    const Ink narrow = Draw(Text(text, 220, 400));
    ASSERT_FALSE(wide.Empty());
    ASSERT_FALSE(narrow.Empty());
    // Being more than twice as tall shows that the text wrapped. The almost equal ink below shows
    // that no word was dropped on the way.
    EXPECT_GT(narrow.Height(), 2 * wide.Height());
    EXPECT_LT(narrow.maxX, 220);
    EXPECT_NEAR(static_cast<double>(narrow.total), static_cast<double>(wide.total), wide.total * 0.02);
}

TEST_F(TextRasterizerTest, BreaksAWordTooLongForTheRectangleBetweenCharacters) {
    // Fourteen syllables without a space, so wrapping at spaces has nowhere to break. The wide
    // drawing serves as the measure for both height and ink.
    const Ink oneLine = Draw(Text("가나다라마바사아자차카타파하", 1200, 300));
    const Ink broken = Draw(Text("가나다라마바사아자차카타파하", 120, 300));
    EXPECT_GT(broken.Height(), 3 * oneLine.Height());
    // Every character is still drawn, not cut off at the right edge.
    EXPECT_NEAR(static_cast<double>(broken.total), static_cast<double>(oneLine.total), oneLine.total * 0.02);
}

TEST_F(TextRasterizerTest, BreaksLinesAtNewlinesOfEitherKind) {
    auto unix = TextRasterizer::Rasterize(Text("Aa\n가나", 400, 200));
    auto windows = TextRasterizer::Rasterize(Text("Aa\r\n가나", 400, 200));
    ASSERT_TRUE(unix && windows);
    // Compares every byte, so the carriage return must neither leave a mark nor shift anything.
    EXPECT_EQ(unix->rgba, windows->rgba);
    EXPECT_GT(InkOf(*unix).Height(), 1.5 * Draw(Text("Aa 가나", 400, 200)).Height());
}

TEST_F(TextRasterizerTest, EmptyTextIsFullyTransparent) {
    // Nothing, a lone newline and plain spaces must still give a texture of the requested size,
    // which Draw checks, just without ink.
    for (const char* text : {"", "\n", "   "}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Draw(Text(text, 64, 32)).Empty());
    }
}

TEST_F(TextRasterizerTest, ColourFillsTheGlyphsAndScalesTheirAlpha) {
    Request request = Text("Pimo 피모", 400, 80);
    // The hex digits give red and green 0x3A = 58 and blue 0x55 = 85.
    request.color = Color::FromHex(0x3A3A55, 128 / 255.0f);
    auto texture = TextRasterizer::Rasterize(request);
    ASSERT_TRUE(texture);
    std::uint8_t strongest = 0;
    // Includes the fully transparent pixels: the colour has to be there too, and only the alpha
    // varies with the glyphs. A fully covered pixel gets at most 128, the alpha of the colour, so
    // the strongest one found must come close to that without passing it.
    for (std::size_t i = 0; i < texture->rgba.size(); i += 4) {
        ASSERT_EQ(texture->rgba[i], 58);
        ASSERT_EQ(texture->rgba[i + 1], 58);
        ASSERT_EQ(texture->rgba[i + 2], 85);
        strongest = std::max(strongest, texture->rgba[i + 3]);
    }
    EXPECT_GE(strongest, 120);
    EXPECT_LE(strongest, 128);
}

TEST_F(TextRasterizerTest, BoldInksMoreThanRegular) {
    Request regular = Text("Aa 가나다", 400, 80);
    Request bold = regular;
    bold.font = TextRasterizer::FontStyle::Bold;
    // Asks for over a tenth more ink, so a bold request that falls back to the regular font fails.
    // The totals are 64-bit integers, so multiplying by 11 first loses no more than the final
    // division's remainder.
    EXPECT_GT(Draw(bold).total, Draw(regular).total * 11 / 10);
}
}  // namespace
