/*
 * Feeds the decoder pictures and hand-built bytes, and checks the returned pixels and the logged
 * reasons for refusals. The header builders claim a size without supplying pixels, so the size
 * limits are tested without large files. Real pictures are saved to a temporary folder and read
 * back, some of them cut or extended first. A refusal shows as a null result plus a message in the
 * shared log, which the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "tests/engine_render/RenderTestFiles.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Most significant byte first, as PNG stores its integers: 13 becomes 0, 0, 0, 13. The shift must
// be signed, or going below zero would never end the loop.
void AppendBigEndian32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG signature and IHDR chunk claiming the given size, with no image data
// (and a zero CRC): enough for the size check, never decodable.
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    AppendBigEndian32(bytes, 13);
    bytes.insert(bytes.end(), {'I', 'H', 'D', 'R'});
    AppendBigEndian32(bytes, width);
    AppendBigEndian32(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

// SOI, an APP0 segment to skip, then a baseline frame header.
Bytes JpegHeader(std::uint16_t width, std::uint16_t height) {
    Bytes bytes{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x06, 'J', 'F', 'I', 'F', 0xFF, 0xC0, 0x00, 0x11, 0x08};
    // A JPEG frame header stores height before width, the reverse of PNG, each as two bytes with
    // the high one first.
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                               static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width)});
    bytes.insert(bytes.end(), {0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01});
    return bytes;
}

// 2x1 pictures whose transparency is not an alpha channel: red and blue
// from a palette with the blue entry see-through, and red and blue in RGB
// with blue as the transparent colour.
const Bytes palettedPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e,
    0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x00, 0xe5, 0xb7, 0x30, 0x4a, 0x00, 0x00, 0x00,
    0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf,
    0x7a, 0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};
const Bytes colourKeyedPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
    0x06, 0x74, 0x52, 0x4e, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x43, 0xa4, 0xe8, 0x1c, 0x00, 0x00, 0x00,
    0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04, 0xff, 0x01, 0x07, 0x00, 0x01, 0xff,
    0xe2, 0x23, 0x9e, 0x59, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// The log is shared by all tests, so without the clearing a message left by an earlier test could
// satisfy a later Contains check. Each test gets its own fixture object and so its own temp.
class ImageDecoderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::Clear(); }
    TempResources temp;
};

TEST_F(ImageDecoderTest, PngRoundTripKeepsEveryByte) {
    Texture original(3, 2);
    // Partly and fully transparent pixels carry colours too, such as 0, 0, 255, 0, so a decoder
    // that multiplied colour by alpha would fail here.
    original.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 200, 100, 50, 255, 1, 2, 3, 4};
    const auto file = temp.folder / "picture.png";
    ASSERT_TRUE(ImageWriter::SavePNG(original, file));

    // Bytes after the end chunk are no part of the picture.
    Bytes trailed = ReadBytes(file);
    // Read as a chunk, these bytes claim a length of 0xFFFFFF7F, so a check of chunk lengths has
    // to stop at the end chunk or it would refuse a good picture.
    trailed.insert(trailed.end(), {0xFF, 0xFF, 0xFF, 0x7F, 'z', 'T', 'X', 't'});
    for (auto decoded : {ImageDecoder::DecodeFile(file), ImageDecoder::DecodeBytes(ReadBytes(file), "picture"),
                         ImageDecoder::DecodeBytes(trailed, "trailed")}) {
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 3);
        EXPECT_EQ(decoded->height, 2);
        EXPECT_EQ(decoded->rgba, original.rgba);
    }
}

TEST_F(ImageDecoderTest, JpegDecodesToOpaqueRgbaInByteOrder) {
    const auto file = temp.folder / "photo.jpg";
    SaveJpeg(SolidTexture(16, 8, 255, 122, 89), file);

    auto decoded = ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 16);
    EXPECT_EQ(decoded->height, 8);
    // JPEG is lossy, so colours may be off by up to 6, while alpha is not in the file and must be
    // exactly 255. Red 255 and blue 89 are far enough apart to expose swapped channels.
    for (std::size_t i = 0; i < decoded->rgba.size(); i += 4) {
        EXPECT_NEAR(decoded->rgba[i], 255, 6);
        EXPECT_NEAR(decoded->rgba[i + 1], 122, 6);
        EXPECT_NEAR(decoded->rgba[i + 2], 89, 6);
        EXPECT_EQ(decoded->rgba[i + 3], 255);
    }
}

TEST_F(ImageDecoderTest, RefusesWithoutDecodingAndSaysWhy) {
    const auto pngFile = temp.folder / "valid.png";
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(32, 32, 1, 2, 3), pngFile));
    Bytes png = ReadBytes(pngFile);
    Bytes truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    Bytes gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    Bytes bmp{'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0};
    Bytes jpegWithoutFrame{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
    // A sound header, then a text chunk claiming 1934902610 bytes of a file of 75.
    Bytes hugeTextChunk = PngHeader(8, 6);
    // Dropping the four zero CRC bytes takes the header from 33 bytes to 29. The real checksum
    // restores 33, which is where the text chunk starts and the offset the message must name.
    hugeTextChunk.resize(29);
    AppendBigEndian32(hugeTextChunk, 0xFE05DFFB);  // the header's checksum
    AppendBigEndian32(hugeTextChunk, 1934902610);
    hugeTextChunk.insert(hugeTextChunk.end(), {'z', 'T', 'X', 't'});
    hugeTextChunk.resize(75, 0);

    struct Case {
        const char* name;
        Bytes bytes;
        const char* why;
    };
    // The reasons follow the stages an input can reach: signature, header, size, then decoding.
    // 4097x4097 has sides below the limit but 16785409 pixels, while 8193x1 has few pixels and
    // fails on its side alone. 4294967295 must be printed unsigned; a 32-bit int would show -1.
    const Case cases[] = {
        {"empty", {}, "not a PNG or JPEG"},
        {"garbage", {'h', 'e', 'l', 'l', 'o', 0, 7, 255, 9}, "not a PNG or JPEG"},
        {"gif", gif, "not a PNG or JPEG"},
        {"bmp", bmp, "not a PNG or JPEG"},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), "damaged header"},
        {"jpeg cut before its frame header", jpegWithoutFrame, "damaged header"},
        {"png 100000x100000", PngHeader(100000, 100000), "size 100000x100000 is out of bounds"},
        {"png 4294967295 wide", PngHeader(0xFFFFFFFF, 1), "size 4294967295x1 is out of bounds"},
        {"png zero width", PngHeader(0, 10), "size 0x10 is out of bounds"},
        {"png one past the side limit", PngHeader(8193, 1), "size 8193x1 is out of bounds"},
        {"png over the pixel cap", PngHeader(4097, 4097), "size 4097x4097 is out of bounds"},
        {"jpeg zero height", JpegHeader(16, 0), "size 16x0 is out of bounds"},
        {"jpeg 60000x60000", JpegHeader(60000, 60000), "size 60000x60000 is out of bounds"},
        {"truncated png", truncatedPng, "cannot decode"},
        {"png header alone", PngHeader(16, 16), "cannot decode"},
        {"png text chunk past the end", hugeTextChunk,
         "cannot decode: the chunk at byte 33 claims more bytes than follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the label in the log message, so names must stay distinct: the log
        // is not cleared between cases, and a repeated name could match an older message.
        EXPECT_EQ(ImageDecoder::DecodeBytes(c.bytes, c.name), nullptr);
        EXPECT_TRUE(Log::Contains(std::string("Image refused: ") + c.name + ": " + c.why));
    }
    // A sprite's rectangle is read through libpng too.
    EXPECT_EQ(ImageDecoder::DecodeRegion(hugeTextChunk, "region", 0, 0, 2, 2), nullptr);
    EXPECT_TRUE(
        Log::Contains("Image refused: region: cannot decode: the chunk at byte 33 claims more bytes than follow"));
}

// Bytes that open like a small JPEG and go on as a huge SVG (no zero byte
// before "<svg", so a content sniffer finds it): the decoder must read them as
// the JPEG they claim to be, never as what the content looks like.
TEST_F(ImageDecoderTest, ContentOfAnotherFormatBehindAHeaderIsNotDecoded) {
    // Claims 272x272, a size within bounds, so the refusal has to come from decoding. 272 is
    // 0x0110, with no zero byte, where a side of 16 (0x0010) would bring one in.
    const Bytes jpeg272{0xFF, 0xD8, 0xFF, 0xC0, 0x01, 0x11, 0x08, 0x01, 0x10, 0x01, 0x10};
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='20000'>"
        "<rect width='20000' height='20000'/></svg>";
    Bytes jpegThenSvg = jpeg272;
    jpegThenSvg.insert(jpegThenSvg.end(), svg.begin(), svg.end());
    Bytes jpegThenSvgStart = jpeg272;  // 15 bytes
    jpegThenSvgStart.insert(jpegThenSvgStart.end(), {'<', 's', 'v', 'g'});

    for (const Bytes& bytes : {jpegThenSvg, jpegThenSvgStart}) {
        // Both inputs use the same label, so the first refusal's message would otherwise pass for
        // the second's.
        Log::Clear();
        EXPECT_EQ(ImageDecoder::DecodeBytes(bytes, "disguised"), nullptr);
        EXPECT_TRUE(Log::Contains("Image refused: disguised: cannot decode"));
    }
}

TEST_F(ImageDecoderTest, AcceptsTheLargestAllowedSide) {
    const auto file = temp.folder / "strip.png";
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(ImageDecoder::maxSide, 1, 9, 9, 9), file));
    auto decoded = ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, static_cast<int>(ImageDecoder::maxSide));
}

TEST_F(ImageDecoderTest, TruncatedJpegNeverCrashes) {
    const auto file = temp.folder / "photo.jpg";
    SaveJpeg(SolidTexture(64, 64, 40, 80, 120), file);
    Bytes jpeg = ReadBytes(file);
    // Each length is an offset from begin(), so it must not exceed the file's size. The last one
    // removes just the two bytes where a JPEG keeps its end marker.
    for (std::size_t length : {std::size_t{200}, jpeg.size() / 2, jpeg.size() - 2}) {
        auto decoded =
            ImageDecoder::DecodeBytes(Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(length)), "cut");
        // A refusal and a picture are both accepted, but a picture must have the full 16384-byte
        // buffer, or code indexing by width and height would read past it.
        if (decoded) {
            EXPECT_EQ(decoded->rgba.size(), 64u * 64u * 4u);
        }
    }
}

TEST_F(ImageDecoderTest, MissingFileIsRefused) {
    EXPECT_EQ(ImageDecoder::DecodeFile(temp.folder / "absent.png"), nullptr);
    EXPECT_TRUE(Log::Contains("cannot read the file"));
}

TEST_F(ImageDecoderTest, WriterRefusesEmptyTexturesAndUnwritablePaths) {
    EXPECT_FALSE(ImageWriter::SavePNG(Texture(), temp.folder / "empty.png"));
    EXPECT_FALSE(ImageWriter::SavePNG(SolidTexture(2, 2, 0, 0, 0), temp.folder / "no such folder" / "shot.png"));
    EXPECT_TRUE(Log::Contains("PNG not written"));
}
}  // namespace

TEST_F(ImageDecoderTest, TransparencyWithoutAnAlphaChannelBecomesAlpha) {
    for (const Bytes* png : {&palettedPng, &colourKeyedPng}) {
        auto decoded = ImageDecoder::DecodeBytes(*png, "two pixels");
        ASSERT_TRUE(decoded);
        // Two pixels of four bytes. This is asserted first because the iterators and index 7, the
        // second pixel's alpha, rely on it.
        ASSERT_EQ(decoded->rgba.size(), 8u);
        EXPECT_EQ(Bytes(decoded->rgba.begin(), decoded->rgba.begin() + 4), (Bytes{255, 0, 0, 255}));
        EXPECT_EQ(decoded->rgba[7], 0) << "the blue pixel is see-through";
    }
}
