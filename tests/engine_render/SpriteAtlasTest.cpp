/*
 * Checks sprites from the picture file on disk to the pixels and alpha a caller reads. The fixture
 * tests write sheets and JSON indexes into a temporary resource folder, load them by a path
 * without extension, and compare the result with what was written or with a full decode of the
 * same file. Loading is cached and pixels are decoded late, so tests that rewrite an index clear
 * the cache first, and tests that read colours call EnsurePixels before touching rgba. The packer
 * is tested both on bare sizes and by loading its output back as an atlas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/PictureAsset.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/SpriteAtlas.h"
#include "tests/engine_render/RenderTestFiles.h"

namespace {
class SpriteAtlasTest : public ::testing::Test {
protected:
    // The log is emptied so that Log::Contains can't match a message left by an earlier test. The
    // Atlas folder has to exist before a file is written, because an ofstream does not create
    // directories.
    void SetUp() override {
        Log::Clear();
        std::filesystem::create_directories(temp.folder / "Atlas");
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        std::ofstream(temp.folder / relative, std::ios::binary) << text;
    }

    // A 20x10 sheet: left half red, right half half-transparent blue.
    void WriteSheet(const std::string& relative) {
        Texture sheet = SolidTexture(20, 10, 255, 0, 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 10; x < 20; ++x) {
                // Rows are 20 pixels wide, so pixel (10, 2) starts at byte (2 * 20 + 10) * 4 =
                // 200. Green is left alone below because the red fill already set it to 0.
                std::uint8_t* pixel = &sheet.rgba[(y * 20 + x) * 4];
                pixel[0] = 0, pixel[2] = 255, pixel[3] = 128;
            }
        ASSERT_TRUE(ImageWriter::SavePNG(sheet, temp.folder / relative));
    }

    TempResources temp;
};

TEST_F(SpriteAtlasTest, LoadsNamedRegionsSharingOneSheet) {
    WriteSheet("Atlas/Lobby.png");
    WriteFile("Atlas/Lobby.json", R"({ "image": "Lobby.png", "sprites": {
        "red": {"x": 0, "y": 0, "w": 10, "h": 10},
        "blue": {"x": 10, "y": 2, "w": 10, "h": 8} } })");

    auto atlas = Resources::Load<SpriteAtlas>("Atlas/Lobby");
    ASSERT_TRUE(atlas);
    // The names come back sorted, although the index lists red first.
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"blue", "red"}));
    auto red = atlas->GetSprite("red");
    auto blue = atlas->GetSprite("blue");
    ASSERT_TRUE(red && blue);
    // Compares pointers: both sprites refer to one texture and differ just in their regions.
    EXPECT_EQ(red->texture, blue->texture);
    EXPECT_EQ(blue->name, "blue");
    EXPECT_EQ(blue->region.x, 10);
    EXPECT_EQ(blue->region.y, 2);
    EXPECT_EQ(blue->Width(), 10);
    EXPECT_EQ(blue->Height(), 8);
    EXPECT_FLOAT_EQ(red->AlphaAt(1, 1), 1.0f);
    // Alpha is looked up relative to the sprite's region. Blue's corner lies at (10, 2) in the
    // half-transparent part, giving 128 / 255, about 0.502, while the sheet's own corner would
    // give 1.
    EXPECT_NEAR(blue->AlphaAt(0, 0), 128 / 255.0f, 1e-6);
    EXPECT_EQ(atlas->GetSprite("green"), nullptr);
    // A second load hands back the same object from the cache. This is why tests that rewrite an
    // index under the same name call ClearCache before loading again.
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Atlas/Lobby"), atlas);
}

// A separate atlas's sprites each hold only their own rectangle: PNG rows
// read as far as the rectangle, a JPEG decoded whole and cut, the same
// pixels as the whole sheet's.
TEST_F(SpriteAtlasTest, ASeparateAtlasGivesEachSpriteOnlyItsOwnPixels) {
    for (const char* image : {"Words.png", "Words.jpg"}) {
        SCOPED_TRACE(image);
        const std::string file = std::string("Atlas/") + image;
        if (std::string(image).ends_with(".png")) {
            WriteSheet(file);
        } else {
            Texture sheet = SolidTexture(20, 10, 255, 0, 0);
            // Gives the first 100 pixels, rows 0 to 4, a green ramp from 0 to 198, so that a
            // rectangle cut at the wrong place shows different values. Pixel (11, 2) has index 51
            // and gets green 102. Blue's rows 2 to 6 cover both the ramp and plain red.
            for (int i = 0; i < 100; ++i) sheet.rgba[i * 4 + 1] = static_cast<std::uint8_t>(i * 2);
            SaveJpeg(sheet, temp.folder / file);
        }
        WriteFile("Atlas/Words.json", std::string(R"({ "image": ")") + image + R"(", "separate": true, "sprites": {
            "red": {"x": 0, "y": 0, "w": 10, "h": 10},
            "blue": {"x": 11, "y": 2, "w": 9, "h": 5} } })");
        // Both rounds load the name Atlas/Words, so without this the JPEG round would get the PNG
        // round's atlas back.
        Resources::ClearCache();

        auto atlas = Resources::Load<SpriteAtlas>("Atlas/Words");
        ASSERT_TRUE(atlas);
        // JPEG is lossy, so the reference is the decoded file and not the sheet that was saved.
        auto whole = ImageDecoder::DecodeFile(temp.folder / file);
        ASSERT_TRUE(whole);
        for (const char* name : {"red", "blue"}) {
            auto sprite = atlas->GetSprite(name);
            ASSERT_TRUE(sprite);
            const Texture& own = *sprite->texture;
            // Has to be checked before EnsurePixels below, which brings the pixels in.
            EXPECT_TRUE(own.IsDeferred()) << "nothing decoded before it is needed";
            EXPECT_EQ(own.width, sprite->Width());
            EXPECT_EQ(own.height, sprite->Height());
            EXPECT_EQ(sprite->region.x, 0);
            EXPECT_EQ(sprite->region.y, 0);
            // The flag follows the whole sheet, not the rectangle: in the PNG, red's own pixels
            // all have alpha 255 while the other half of the sheet has 128.
            EXPECT_EQ(own.opaque, whole->opaque);
            ASSERT_TRUE(sprite->texture->EnsurePixels());
            const int left = std::string(name) == "red" ? 0 : 11, top = std::string(name) == "red" ? 0 : 2;
            // Pixel (x, y) of the sprite must equal (left + x, top + y) of the sheet. Blue's first
            // pixel is therefore compared with byte (2 * 20 + 11) * 4 = 204 of the full decode.
            for (int y = 0; y < own.height; ++y)
                for (int x = 0; x < own.width; ++x)
                    for (int c = 0; c < 4; ++c)
                        ASSERT_EQ(own.rgba[(y * own.width + x) * 4 + c],
                                  whole->rgba[((top + y) * whole->width + left + x) * 4 + c])
                            << name << " at " << x << "," << y;
        }
        // The opposite of an ordinary atlas, where the sprites share one texture.
        EXPECT_NE(atlas->GetSprite("red")->texture, atlas->GetSprite("blue")->texture);

        // Hit tests read the alpha alone, without the colours.
        auto blue = atlas->GetSprite("blue");
        // The comparison above left the colours in memory. They are dropped first, so that the hit
        // tests have to manage without them and the IsDeferred check after the loop means
        // something.
        blue->texture->ReleasePixels();
        for (int y = 0; y < blue->Height(); ++y)
            for (int x = 0; x < blue->Width(); ++x)
                ASSERT_EQ(blue->texture->HitAlphaAt(x, y), whole->rgba[((2 + y) * whole->width + 11 + x) * 4 + 3]);
        EXPECT_TRUE(blue->texture->IsDeferred()) << "no colours decoded for a hit test";
    }
}

// The shipped word pictures read row by row come out byte for byte as the
// whole sheet's decode has them (first, middle and last rows of the sheet).
TEST(SeparateAtlasTest, TheWordPicturesReadOnTheirOwnMatchTheWholeSheet) {
    // A relative path, so the test depends on being run from the directory that holds resources.
    const std::filesystem::path file = "resources/Atlas/Words.png";
    auto sheet = ImageDecoder::OpenFile(file);
    auto whole = ImageDecoder::DecodeFile(file);
    ASSERT_TRUE(sheet && whole);
    const int side = 256;
    // The last pair is computed from the sheet's size: the square ends 2 pixels short of the right
    // and bottom edges, so it still fits whatever size the sheet has, as long as that is at least
    // 258 each way.
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{518, 1034}, std::pair{whole->width - side - 2, whole->height - side - 2}}) {
        auto own = ImageDecoder::OpenRegion(file, *sheet, x, y, side, side);
        ASSERT_TRUE(own && own->EnsurePixels());
        // Rows are compared one at a time because the strides differ: 256 * 4 = 1024 bytes in the
        // cut picture, whole->width * 4 in the sheet. The casts to size_t come before the
        // multiplications, so offsets into a large sheet don't overflow int.
        for (int row = 0; row < side; ++row)
            ASSERT_EQ(0,
                      std::memcmp(&own->rgba[static_cast<std::size_t>(row) * side * 4],
                                  &whole->rgba[(static_cast<std::size_t>(y + row) * whole->width + x) * 4], side * 4))
                << "row " << row << " of the picture at " << x << "," << y;
    }
}

TEST_F(SpriteAtlasTest, SkipsRegionsOutsideTheSheetAndKeepsTheRest) {
    WriteSheet("Atlas/Lobby.png");
    // "ok" fits the 20x10 sheet exactly, while "wide" ends at 1 + 20 = 21, one pixel too far.
    // "huge" uses the largest 64-bit signed value for both x and w, so a check that simply adds
    // them would overflow. "text" has a string for a number and "missing" has no h.
    WriteFile("Atlas/Lobby.json", R"({ "image": "Lobby.png", "sprites": {
        "ok": {"x": 0, "y": 0, "w": 20, "h": 10},
        "wide": {"x": 1, "y": 0, "w": 20, "h": 10},
        "negative": {"x": -1, "y": 0, "w": 2, "h": 2},
        "empty": {"x": 0, "y": 0, "w": 0, "h": 2},
        "huge": {"x": 9223372036854775807, "y": 0, "w": 9223372036854775807, "h": 2},
        "text": {"x": "0", "y": 0, "w": 2, "h": 2},
        "missing": {"x": 0, "y": 0, "w": 2} } })");

    auto atlas = Resources::Load<SpriteAtlas>("Atlas/Lobby");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Names(), std::vector<std::string>{"ok"});
    // The message ends in the atlas path and the sprite name, so a bad entry can be found in the
    // index.
    EXPECT_TRUE(Log::Contains("Atlas sprite skipped, region outside the sheet or malformed: Atlas/Lobby/wide"));
}

TEST_F(SpriteAtlasTest, RefusesBrokenIndexesAndImagesOutsideItsFolder) {
    WriteSheet("Atlas/Lobby.png");
    // This image really exists, so refusing "../Outside.png" must come from the rule about its
    // location and not from a missing file.
    WriteSheet("Outside.png");
    struct Case {
        const char* index;
        const char* error;
    };
    // The first four are a cut-off text, a missing sprites entry, an image of the wrong type and a
    // top-level array, all reported with one message. The next two name images by a path that
    // leaves the folder. The last names a file in the right place that does not exist, so it gets
    // past the location rule and fails as an image.
    const Case cases[] = {
        {R"({ "image": "Lobby.png", "sprites": )", "Atlas index unreadable"},
        {R"({ "image": "Lobby.png" })", "Atlas index unreadable"},
        {R"({ "image": 3, "sprites": {} })", "Atlas index unreadable"},
        {R"([1, 2])", "Atlas index unreadable"},
        {R"({ "image": "../Outside.png", "sprites": {} })", "Atlas image must be a file beside its index"},
        {R"({ "image": "/etc/passwd", "sprites": {} })", "Atlas image must be a file beside its index"},
        {R"({ "image": "Missing.png", "sprites": {} })", "Image refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Both resets are needed in each round: the cases reuse one atlas name, and several expect
        // the same message, which an earlier round would already have logged.
        Resources::ClearCache();
        Log::Clear();
        WriteFile("Atlas/Lobby.json", c.index);
        EXPECT_EQ(Resources::Load<SpriteAtlas>("Atlas/Lobby"), nullptr);
        EXPECT_TRUE(Log::Contains(c.error));
    }
    // Here there is no index file at all, and the result is again null.
    EXPECT_EQ(Resources::Load<SpriteAtlas>("Atlas/Absent"), nullptr);
}

TEST_F(SpriteAtlasTest, PictureAssetIsOneSpriteNamedAfterItsFile) {
    std::filesystem::create_directories(temp.folder / "Pictures");
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(6, 4, 1, 2, 3), temp.folder / "Pictures/cat.png"));
    SaveJpeg(SolidTexture(8, 8, 200, 200, 200), temp.folder / "Pictures/sky.jpg");

    // The path carries no extension. The same form finds a .png here and a .jpg below.
    auto cat = Resources::Load<PictureAsset>("Pictures/cat");
    ASSERT_TRUE(cat && cat->sprite);
    EXPECT_EQ(cat->sprite->name, "cat");
    // The sprite is named after the file alone, the texture after its full resource path.
    EXPECT_EQ(cat->sprite->texture->name, "Pictures/cat");
    EXPECT_EQ(cat->sprite->Width(), 6);
    EXPECT_EQ(cat->sprite->Height(), 4);
    auto sky = Resources::Load<PictureAsset>("Pictures/sky");
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->sprite->Width(), 8);
    EXPECT_EQ(Resources::Load<PictureAsset>("Pictures/dog"), nullptr);
}

// A loaded picture costs no pixel memory until it is needed: its size is
// known at once, the pixels come from the file when asked for, can be
// dropped and come back, a hit test keeps only their alpha, and a file gone
// by then fails once, logged, not on every frame.
TEST_F(SpriteAtlasTest, PicturePixelsWaitUntilNeeded) {
    WriteSheet("Atlas/Lobby.png");
    WriteFile("Atlas/Lobby.json",
              R"({ "image": "Lobby.png", "sprites": { "blue": {"x": 10, "y": 0, "w": 10, "h": 10} } })");
    auto blue = Resources::Load<SpriteAtlas>("Atlas/Lobby")->GetSprite("blue");
    ASSERT_TRUE(blue);
    // This atlas is not marked separate, so the texture is the whole sheet, 20 wide, although blue
    // itself is 10. The reference points into what blue holds, so blue has to stay alive while it
    // is used.
    Texture& sheet = *blue->texture;
    EXPECT_EQ(sheet.width, 20);
    EXPECT_TRUE(sheet.rgba.empty());

    EXPECT_NEAR(blue->AlphaAt(0.5f, 0.5f), 128 / 255.0f, 1e-6);  // a hit test reads the file
    EXPECT_TRUE(sheet.rgba.empty()) << "and keeps only the alpha";
    ASSERT_TRUE(sheet.EnsurePixels());
    ASSERT_EQ(sheet.rgba.size(), 20u * 10 * 4);
    sheet.ReleasePixels();
    EXPECT_TRUE(sheet.rgba.empty());
    ASSERT_TRUE(sheet.EnsurePixels());
    EXPECT_EQ(sheet.rgba[0], 255);  // the red half, as written

    sheet.ReleasePixels();
    // The pixels were released just before, so the next EnsurePixels has to go back to the file,
    // which is now gone.
    std::filesystem::remove(temp.folder / "Atlas/Lobby.png");
    EXPECT_FALSE(sheet.EnsurePixels());
    EXPECT_TRUE(Log::Contains("Image refused"));
    // Emptied between the two attempts, so that the second check can tell a repeated message from
    // the first one.
    Log::Clear();
    EXPECT_FALSE(sheet.EnsurePixels());
    EXPECT_FALSE(Log::Contains("Image refused"));
    EXPECT_NEAR(blue->AlphaAt(0.5f, 0.5f), 128 / 255.0f, 1e-6) << "the alpha read before stays";
    WriteSheet("Atlas/Other.png");
    // The sheet must still exist when it is opened. It is removed before any alpha has been read,
    // so unlike blue above this sprite has no earlier alpha to fall back on and reports 0.
    auto gone = Sprite::WholeTexture(ImageDecoder::OpenFile(temp.folder / "Atlas/Other.png"), "gone");
    std::filesystem::remove(temp.folder / "Atlas/Other.png");
    EXPECT_EQ(gone->AlphaAt(0.5f, 0.5f), 0.0f) << "nothing to hit in a picture that cannot be read";

    Texture made = SolidTexture(2, 2, 1, 2, 3);  // pixels made in memory have nowhere to come back from
    made.ReleasePixels();
    EXPECT_EQ(made.rgba.size(), 2u * 2 * 4);
}

// Two rectangles are apart when a strip of at least gap pixels separates them on one axis; being
// close on the other axis then doesn't matter. With gap 2, a rectangle at x 0 and 10 wide needs
// its right neighbour at x 12 or beyond. All four sides are tried, so the order of a and b makes
// no difference.
bool Apart(const Sprite::Region& a, const Sprite::Region& b, int gap) {
    return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
           b.y + b.height + gap <= a.y;
}

TEST(AtlasPackerTest, ArrangesWithoutOverlapAndWithPadding) {
    std::vector<AtlasPacker::Size> sizes;
    // A fixed seed gives the same sizes on every run, so a failure can be repeated. The arithmetic
    // is unsigned, where wrapping is well defined. Widths fall in 1 to 97 and heights in 1 to 61.
    std::uint32_t seed = 7;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        sizes.push_back({static_cast<int>(1 + seed % 97), static_cast<int>(1 + (seed >> 8) % 61)});
    }
    sizes.push_back({300, 2});  // wider than the square estimate

    const auto layout = AtlasPacker::Arrange(sizes);
    ASSERT_EQ(layout.placements.size(), sizes.size());
    const int pad = AtlasPacker::padding;
    std::vector<Sprite::Region> regions;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        // Placements hold positions only and are matched to the sizes by index, so the packer must
        // return them in input order whatever order it packs in.
        Sprite::Region r{layout.placements[i].x, layout.placements[i].y, sizes[i].width, sizes[i].height};
        EXPECT_GE(r.x, pad);
        EXPECT_GE(r.y, pad);
        EXPECT_LE(r.x + r.width + pad, layout.sheetWidth);
        EXPECT_LE(r.y + r.height + pad, layout.sheetHeight);
        // Comparing with the rectangles accepted so far covers each pair once: 41 pictures make
        // 820 pairs.
        for (const auto& other : regions) EXPECT_TRUE(Apart(r, other, pad)) << "picture " << i;
        regions.push_back(r);
    }
}

TEST_F(SpriteAtlasTest, PackedFolderLoadsBackAsAnAtlas) {
    const auto source = temp.folder / "source";
    std::filesystem::create_directories(source / "nested");
    struct Picture {
        const char* file;
        int width, height;
        std::uint8_t r, g, b;
    };
    // The mixed set includes an extension in capitals and a picture of a single pixel, both of
    // which must be packed.
    const Picture pictures[] = {
        {"cloud.png", 40, 20, 255, 255, 255},
        {"sun.PNG", 30, 30, 255, 212, 73},
        {"hill.png", 64, 12, 123, 211, 137},
        {"dot.png", 1, 1, 155, 123, 255},
    };
    for (const Picture& p : pictures)
        ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(p.width, p.height, p.r, p.g, p.b), source / p.file));
    // A picture in a subfolder and a text file must both stay out of the atlas; the list of names
    // below would show them.
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(5, 5, 0, 0, 0), source / "nested/ignored.png"));
    WriteFile("source/notes.txt", "not a picture");

    // The target has no extension, and the result is loaded back under the same path relative to
    // the resource folder.
    ASSERT_TRUE(AtlasPacker::PackFolder(source, temp.folder / "Atlas/Packed"));
    auto atlas = Resources::Load<SpriteAtlas>("Atlas/Packed");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->Names(), (std::vector<std::string>{"cloud", "dot", "hill", "sun"}));
    for (const Picture& p : pictures) {
        auto sprite = atlas->GetSprite(std::filesystem::path(p.file).stem().string());
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Width(), p.width);
        EXPECT_EQ(sprite->Height(), p.height);
        // A loaded sheet starts without pixels, so rgba can't be indexed before this succeeds.
        ASSERT_TRUE(sprite->texture->EnsurePixels());
        const Texture& sheet = *sprite->texture;
        // Runs one pixel beyond the picture on each side: for the 40x20 cloud, 42 * 22 = 924
        // pixels are read, 800 of them inside. The indexes stay within the sheet because the
        // packer leaves padding along its edges too. The ring must be fully transparent.
        for (int y = -1; y <= p.height; ++y)
            for (int x = -1; x <= p.width; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < p.width && y < p.height;
                const std::uint8_t* pixel =
                    &sheet.rgba[((sprite->region.y + y) * sheet.width + sprite->region.x + x) * 4];
                if (inside) {
                    ASSERT_EQ(pixel[0], p.r);
                    ASSERT_EQ(pixel[1], p.g);
                    ASSERT_EQ(pixel[2], p.b);
                    ASSERT_EQ(pixel[3], 255);
                } else {
                    ASSERT_EQ(pixel[3], 0) << "padding around " << p.file;
                }
            }
    }
}

TEST_F(SpriteAtlasTest, PackingFailsLoudly) {
    const auto empty = temp.folder / "empty";
    std::filesystem::create_directories(empty);
    EXPECT_FALSE(AtlasPacker::PackFolder(empty, temp.folder / "Atlas/Empty"));
    EXPECT_TRUE(Log::Contains("Atlas not packed: no PNG in"));

    const auto twins = temp.folder / "twins";
    std::filesystem::create_directories(twins);
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(2, 2, 0, 0, 0), twins / "a.png"));
    // Both files have the stem "a" and would become sprites of the same name. The case needs a
    // file system that tells a.png from a.PNG; elsewhere the second save would replace the first
    // and leave nothing to clash.
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(2, 2, 0, 0, 0), twins / "a.PNG"));
    EXPECT_FALSE(AtlasPacker::PackFolder(twins, temp.folder / "Atlas/Twins"));
    EXPECT_TRUE(Log::Contains("Atlas not packed: two pictures named a"));

    const auto broken = temp.folder / "broken";
    std::filesystem::create_directories(broken);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the packer reads it.
    std::ofstream(broken / "bad.png") << "not a png";
    EXPECT_FALSE(AtlasPacker::PackFolder(broken, temp.folder / "Atlas/Broken"));
    // A failed run must not leave an index behind that could be loaded as an atlas.
    EXPECT_FALSE(std::filesystem::exists(temp.folder / "Atlas/Broken.json"));
}
}  // namespace
