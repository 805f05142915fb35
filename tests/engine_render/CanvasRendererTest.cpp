/*
 * Renders scenes through the canvas renderer and checks the result in two ways: by pixels of a
 * decoded screenshot, and by the counters of its text and texture caches, which tell what was
 * rasterised or uploaded. The fixture opens an offscreen renderer and lays a blue background over
 * the whole canvas, so blue means that nothing else was drawn. Screen positions count from the top
 * left of a 1920 by 1080 canvas and match screenshot pixels one to one, while transforms have y
 * pointing up. A separate test covers a real window and its letterboxing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/DrawContext.h"
#include "engine/render/ImageDecoder.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine_render/RenderTestFiles.h"
#include "tests/support/ScreenRect.h"

namespace {
using Rgb = std::array<int, 3>;
constexpr Rgb blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0}, magenta{255, 0, 255};

// Every call makes a texture of its own, so two solid sprites take two places in the texture
// cache.
std::shared_ptr<Sprite> SolidSprite(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return Sprite::WholeTexture(std::make_shared<Texture>(SolidTexture(4, 4, r, g, b)), "solid");
}

const std::uint8_t* PixelAt(const Texture& shot, int x, int y) {
    // Four bytes per pixel, rows from the top. The coordinates must lie inside the picture, and
    // the pointer lasts only as long as its texture.
    return &shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4];
}

bool Near(const Texture& shot, int x, int y, Rgb expected, int tolerance) {
    const std::uint8_t* pixel = PixelAt(shot, x, y);
    // Compares three channels, each on its own, and ignores alpha. A difference equal to the
    // tolerance still passes.
    for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - expected[c]) > tolerance) return false;
    return true;
}

::testing::AssertionResult HasColor(const Texture& shot, int x, int y, Rgb expected, int tolerance = 3) {
    // The default tolerance of 3 absorbs the rounding of blended colours, such as 127 or 128 for
    // one half. A failure reports the colour that was found.
    if (Near(shot, x, y, expected, tolerance)) return ::testing::AssertionSuccess();
    const std::uint8_t* pixel = PixelAt(shot, x, y);
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(pixel[0]) << ","
                                         << int(pixel[1]) << "," << int(pixel[2]) << ", expected " << expected[0] << ","
                                         << expected[1] << "," << expected[2];
}

// Pixels of a canvas area that are not the background blue.
int Inked(const Texture& shot, int left, int top, int right, int bottom) {
    // The right and bottom borders are not part of the area.
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (!Near(shot, x, y, blue, 8)) ++count;
    return count;
}

// A graphic the engine does not know: a white triangle over its rectangle,
// its point up, drawn through the same hook as particles and figures.
class TriangleGraphic : public Graphic {
public:
    void Draw(DrawContext& context) override {
        // Local units have y pointing up, so max.y is the tip. The vertices carry full alpha,
        // which leaves the fading by a parent group to the context.
        const Vec2 min = Transform().LocalMin(), max = Transform().LocalMax();
        const DrawVertex corners[3] = {{{min.x, min.y}, 255, 255, 255, 255, {}},
                                       {{max.x, min.y}, 255, 255, 255, 255, {}},
                                       {{(min.x + max.x) / 2, max.y}, 255, 255, 255, 255, {}}};
        context.DrawGeometry(nullptr, corners, {});
    }
};

class CanvasRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot("resources");
        // Lets a test claim afterwards that its drawing logged nothing at all.
        Log::Clear();
        canvas = CanvasRenderer::CreateOffscreen();
        ASSERT_TRUE(canvas);
        // Created first, so it lies under everything a test adds at the top level.
        Rect("Background", {0, 0}, {1920, 1080}, {0, 0, 1});
    }

    // An image rectangle placed by its top-left corner, in screen units.
    GameObject& Rect(const std::string& name, Vec2 topLeft, Vec2 size, Color color, GameObject* parent = nullptr) {
        // With a parent, the position counts from the parent's top-left corner: a child at (0,
        // 150) of an object at (1000, 100) starts at (1000, 250).
        GameObject& object = ScreenRect(scene, name, topLeft, size, parent);
        object.AddComponent<Image>().color = color;
        return object;
    }

    std::shared_ptr<Texture> Screenshot() {
        // Named after the running test, so tests running at once do not share a file. A second
        // shot in the same test overwrites the first.
        const auto file =
            std::filesystem::temp_directory_path() /
            (std::string("pimo-canvas-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png");
        EXPECT_TRUE(canvas->SaveScreenshot(scene, file));
        // The existence check comes first because file_size throws for a file that is not there.
        EXPECT_GT(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 0, 0u);
        auto shot = ImageDecoder::DecodeFile(file);
        // Removed only after decoding. Setting the environment variable keeps the pictures for a
        // look at a failure.
        if (!std::getenv("PIMO_KEEP_SCREENSHOTS")) std::filesystem::remove(file);
        EXPECT_TRUE(shot);
        if (shot) {
            EXPECT_EQ(shot->width, 1920);
            EXPECT_EQ(shot->height, 1080);
        }
        // Can be null, since the expectations above do not end the test; callers assert it before
        // reading pixels.
        return shot;
    }

    Scene scene;
    std::unique_ptr<CanvasRenderer> canvas;
};

TEST_F(CanvasRendererTest, DrawsTheTreeInOrderWithGroupAlphaAndActivity) {
    Rect("Red", {100, 100}, {200, 100}, {}).GetComponent<Image>()->sprite = SolidSprite(255, 0, 0);

    GameObject& faded = Rect("Faded", {400, 100}, {100, 100}, {1, 1, 1});
    // White at one half over blue gives (128, 128, 255). The group nested inside multiplies to one
    // quarter and gives (64, 64, 255).
    faded.AddComponent<CanvasGroup>().alpha = 0.5f;
    Rect("Fainter", {0, 120}, {100, 100}, {1, 1, 1}, &faded).AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& ignored = Rect("DisabledGroup", {0, 240}, {100, 100}, {1, 1, 1}, &faded);
    // An alpha of 0 would make the object vanish if the disabled group still counted; only the
    // parent's half may remain.
    ignored.AddComponent<CanvasGroup>().alpha = 0;
    ignored.GetComponent<CanvasGroup>()->SetEnabled(false);

    GameObject& hidden = Rect("Hidden", {600, 100}, {100, 100}, {0, 1, 0});
    Rect("UnderHidden", {0, 0}, {100, 100}, {1, 0, 0}, &hidden);
    // Hides the whole branch, so the red child at the same place must not show either.
    hidden.SetActive(false);
    Rect("Disabled", {800, 100}, {100, 100}, {0, 1, 0}).GetComponent<Image>()->SetEnabled(false);

    // Spans x 1000 to 1200 and the next sibling 1100 to 1300, so x 1150 lies in both and tells
    // which is on top.
    GameObject& under = Rect("Under", {1000, 100}, {200, 100}, {1, 1, 0});
    Rect("Over", {1100, 100}, {200, 100}, {1, 0, 1});
    Rect("Child", {0, 150}, {100, 100}, {1, 0, 1}, &under);

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 150, 150, red));
    EXPECT_TRUE(HasColor(*shot, 90, 150, blue));
    EXPECT_TRUE(HasColor(*shot, 310, 150, blue));
    EXPECT_TRUE(HasColor(*shot, 450, 150, {128, 128, 255}));
    EXPECT_TRUE(HasColor(*shot, 450, 270, {64, 64, 255}));
    EXPECT_TRUE(HasColor(*shot, 450, 390, {128, 128, 255}));  // a disabled group has no effect
    EXPECT_TRUE(HasColor(*shot, 650, 150, blue));
    EXPECT_TRUE(HasColor(*shot, 850, 150, blue));
    EXPECT_TRUE(HasColor(*shot, 1050, 150, yellow));
    EXPECT_TRUE(HasColor(*shot, 1150, 150, magenta));  // the later sibling on top
    EXPECT_TRUE(HasColor(*shot, 1050, 300, magenta));  // a child over its parent

    // Now drawn after its former cover, so the shared pixel changes from magenta to yellow.
    under.SetAsLastSibling();
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 1150, 150, yellow));
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(CanvasRendererTest, RotatesAndScalesAboutThePivot) {
    GameObject& turned = Rect("Turned", {1400, 400}, {200, 200}, {0, 1, 0});
    // The position belongs to the pivot, so (1400, 400) becomes the centre of the square. Turned
    // by 45 degrees its corners reach about 141 units along the axes: 130 is inside, while 90 both
    // ways is outside.
    turned.Transform().pivot = {0.5f, 0.5f};
    turned.Transform().localRotation = 45;
    // Three times as wide, half as high, then turned upright by its parent.
    GameObject& upright = scene.CreateObject("Upright");
    PlaceFromTopLeft(upright.Transform(), {400, 600});
    upright.Transform().localRotation = 90;
    GameObject& stretched = Rect("Stretched", {0, 0}, {100, 100}, {1, 0, 0}, &upright);
    stretched.Transform().pivot = {0.5f, 0.5f};
    stretched.Transform().SetAnchor({0.5f, 0.5f});  // on the parent's pivot
    // The scale makes it 300 by 50, and the parent's quarter turn stands it upright. It then
    // reaches 150 above and below the centre but only 25 to the sides, so 140 up is red and 40
    // across is blue.
    stretched.Transform().localScale = {3, 0.5f};

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 1400, 400 - 130, green));  // the diamond's top reaches past the square
    EXPECT_TRUE(HasColor(*shot, 1400 + 130, 400, green));
    EXPECT_TRUE(HasColor(*shot, 1400 + 90, 400 - 90, blue));  // the square's corner is empty now
    EXPECT_TRUE(HasColor(*shot, 400, 600 - 140, red));
    EXPECT_TRUE(HasColor(*shot, 400, 600 + 140, red));
    EXPECT_TRUE(HasColor(*shot, 400 + 40, 600, blue));
}

TEST_F(CanvasRendererTest, AScrollViewClipsItsContentToItsRectangle) {
    GameObject& view = Rect("View", {100, 100}, {200, 200}, {0, 1, 0});
    view.AddComponent<ScrollRect>();
    // The view covers 100 to 300 both ways. The content starts at y 250 and would reach 650, so it
    // shows only down to 300.
    GameObject& content = Rect("Content", {0, 150}, {200, 400}, {1, 0, 0}, &view);
    view.GetComponent<ScrollRect>()->content = content;
    // A grandchild of the view, to show that the clip holds for the whole branch and not just for
    // direct children.
    Rect("Deeper", {50, 0}, {100, 400}, {1, 1, 0}, &content);
    Rect("After", {100, 320}, {200, 50}, {1, 0, 1});

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 110, 200, green));
    EXPECT_TRUE(HasColor(*shot, 110, 290, red));
    EXPECT_TRUE(HasColor(*shot, 200, 290, yellow));
    EXPECT_TRUE(HasColor(*shot, 110, 310, blue));  // content below the view is cut off
    EXPECT_TRUE(HasColor(*shot, 200, 310, blue));
    EXPECT_TRUE(HasColor(*shot, 200, 340, magenta));  // drawing after the view is not clipped

    // With nothing of the content left to draw, the view's own green shows, and the clip must
    // still be lifted for what follows.
    PlaceFromTopLeft(content.Transform(), {0, 400});  // scrolled entirely out of view
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 200, 290, green));
    EXPECT_TRUE(HasColor(*shot, 200, 340, magenta));
}

TEST_F(CanvasRendererTest, EntriesWhollyOutsideAScrollViewAreNotDrawn) {
    GameObject& view = Rect("View", {100, 100}, {300, 200}, {0, 1, 0});
    view.AddComponent<ScrollRect>();
    // Has no graphic of its own, so only the entries' texts add to the count.
    GameObject& content = ScreenRect(scene, "Content", {0, -90}, {300, 1000}, &view);
    view.GetComponent<ScrollRect>()->content = content;
    for (int i = 0; i < 10; ++i) {  // 100 high each: the first three show, two of them in part
        GameObject& entry = ScreenRect(scene, "Entry" + std::to_string(i), {0, 100.f * i}, {300, 100}, &content);
        entry.AddComponent<Text>().text = "entry " + std::to_string(i);
    }
    canvas->DrawFrame(scene);
    // Relative to the view, the entries lie at -90 to 10, 10 to 110 and 110 to 210, and the fourth
    // begins at 210, below the view's height of 200.
    EXPECT_EQ(canvas->Texts().RasterizeCount(), 3u);

    // Entries 4, 5 and 6 now cover -50 to 250, while entry 3 ends exactly above the view. The
    // counter adds up over frames, so it goes from 3 to 6.
    PlaceFromTopLeft(content.Transform(), {0, -450});  // scrolled on: three others come into view
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Texts().RasterizeCount(), 6u);
}

TEST_F(CanvasRendererTest, DrawsASpriteRegionTintedAndPlainImagesAsFilledRects) {
    // Left half red, right half green; the sprite is the right half only.
    auto sheet = std::make_shared<Texture>(SolidTexture(8, 4, 255, 0, 0));
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) sheet->rgba[(y * 8 + x) * 4] = 0, sheet->rgba[(y * 8 + x) * 4 + 1] = 255;
    auto region = std::make_shared<Sprite>();
    region->texture = sheet;
    // Begins at column 4, which leaves the red half of the sheet out.
    region->region = {4, 0, 4, 4};
    Rect("Region", {100, 500}, {200, 200}, {}).GetComponent<Image>()->sprite = region;
    Rect("Tinted", {400, 500}, {200, 200}, {1, 0.5f, 0}).GetComponent<Image>()->sprite = SolidSprite(255, 255, 255);
    Rect("Plain", {700, 500}, {200, 200}, {1, 1, 0, 0.5f});

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    // Four pixels from the corner, where red from the neighbouring half would show if sampling
    // reached beyond the region.
    EXPECT_TRUE(HasColor(*shot, 104, 504, green));
    EXPECT_TRUE(HasColor(*shot, 295, 695, green));
    EXPECT_TRUE(HasColor(*shot, 500, 600, {255, 128, 0}));
    // Yellow at one half over blue leaves 128 in all three channels, a grey.
    EXPECT_TRUE(HasColor(*shot, 800, 600, {128, 128, 128}));
}

TEST_F(CanvasRendererTest, TextIsRasterisedOncePerChangeAndTintedWhenDrawn) {
    GameObject& label = scene.CreateObject("Label");
    label.Transform().size = {800, 150};
    // The pivot at the top left makes the label cover x 200 to 1000 and y 800 to 950, the area
    // searched below.
    label.Transform().pivot = {0, 1};
    PlaceFromTopLeft(label.Transform(), {200, 800});
    Text& text = label.AddComponent<Text>();
    text.text = "Pimo 피모";
    text.fontSize = 100;
    text.bold = true;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = {1, 1, 0};

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_GT(Inked(*shot, 200, 800, 1000, 950), 5000);
    // The strips above and below the label must stay untouched.
    EXPECT_EQ(Inked(*shot, 100, 700, 1100, 790) + Inked(*shot, 100, 960, 1100, 1050), 0);
    EXPECT_EQ(Inked(*shot, 200, 800, 340, 950), 0);  // centred, so the left end stays clear

    int strongYellow = 0;
    for (int y = 800; y < 950; ++y)
        for (int x = 200; x < 1000; ++x) strongYellow += Near(*shot, x, y, yellow, 10) ? 1 : 0;
    // Counts nearly pure yellow only, since the edges of the letters blend into the background.
    EXPECT_GT(strongYellow, 1000);

    text.color = {1, 0, 0};
    // The fade is over after 0.1 s and the clock runs for 0.2 s. Red at one half over blue then
    // reads (128, 0, 128).
    text.FadeTo(0.5f, 0.1f);
    scene.Advance(0.2);
    shot = Screenshot();
    canvas->DrawFrame(scene);
    ASSERT_TRUE(shot);
    // Neither the new colour nor the fade may cause another rasterising, although two more frames
    // were drawn.
    EXPECT_EQ(canvas->Texts().RasterizeCount(), 1u);
    int halfRed = 0;
    for (int y = 800; y < 950; ++y)
        for (int x = 200; x < 1000; ++x) halfRed += Near(*shot, x, y, {128, 0, 128}, 10) ? 1 : 0;
    EXPECT_GT(halfRed, 1000);

    text.text = "Nuva";
    canvas->DrawFrame(scene);
    // The changed string is what needs a new picture, and just one.
    EXPECT_EQ(canvas->Texts().RasterizeCount(), 2u);
    Destroy(label);
    // The label is destroyed and one clock step passes before the frame that is expected to drop
    // its cached text.
    scene.Advance(Clock::DefaultStep);
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Texts().Size(), 0u);
}

TEST_F(CanvasRendererTest, UploadsATextureAgainWhenItsVersionChangesAndDropsItWhenGone) {
    GameObject& picture = scene.CreateObject("Picture");
    PlaceFromTopLeft(picture.Transform(), {300, 300});
    RawImage& raw = picture.AddComponent<RawImage>();
    raw.texture = std::make_shared<Texture>(SolidTexture(2, 2, 255, 0, 0));
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 300, 300, red));

    raw.texture->rgba = SolidTexture(2, 2, 0, 255, 0).rgba;
    // The texture object stays the same, so the raised version is what tells the renderer that the
    // pixels changed.
    ++raw.texture->version;
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 300, 300, green));

    // Replacing the pointer gives up the test's last hold on the old texture, and the cache must
    // let it go as well.
    raw.texture = std::make_shared<Texture>(SolidTexture(2, 2, 255, 255, 0));
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 300, 300, yellow));
    EXPECT_EQ(canvas->Textures().Size(), 1u);  // the red-then-green texture is gone

    // Without a texture the image is a plain rectangle in its colour and takes no place in the
    // cache.
    raw.texture.reset();
    raw.color = {1, 0, 1};
    shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 300, 300, magenta));
    EXPECT_EQ(canvas->Textures().Size(), 0u);
}

// Pixels made in memory are drawn in either byte order and left as they
// were: a video frame in the renderer's order goes up unconverted.
TEST_F(CanvasRendererTest, PixelsInEitherByteOrderDrawTheirColoursAndStayAsTheyWere) {
    GameObject& picture = scene.CreateObject("Picture");
    PlaceFromTopLeft(picture.Transform(), {300, 300});
    RawImage& raw = picture.AddComponent<RawImage>();
    for (const Texture::Order order : {Texture::Order::Rgba, Texture::Order::Bgra}) {
        const bool bgra = order == Texture::Order::Bgra;
        // Red is stored as 255, 0, 0 in one order and 0, 0, 255 in the other, so a renderer that
        // ignored the order would show blue in the second round.
        auto texture = std::make_shared<Texture>(SolidTexture(2, 2, bgra ? 0 : 255, 0, bgra ? 255 : 0));
        texture->order = order;
        const std::vector<std::uint8_t> bytes = texture->rgba;
        raw.texture = texture;
        auto shot = Screenshot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(HasColor(*shot, 300, 300, red)) << (bgra ? "B, G, R, A" : "R, G, B, A");
        EXPECT_EQ(texture->rgba, bytes);
    }
}

// A picture from a file is decoded when first drawn, and its pixels leave
// main memory once the renderer has its copy; it still draws.
TEST_F(CanvasRendererTest, APictureFromAFileIsDecodedWhenDrawnAndItsPixelsDroppedOnceUploaded) {
    TempResources temp;
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(4, 4, 255, 0, 0), temp.folder / "red.png"));
    auto picture = ImageDecoder::OpenFile(temp.folder / "red.png");
    ASSERT_TRUE(picture);
    // Opening the file reads no pixels yet; they are decoded for the first draw.
    EXPECT_TRUE(picture->rgba.empty());
    Rect("Picture", {300, 300}, {100, 100}, {1, 1, 1}).GetComponent<Image>()->sprite =
        Sprite::WholeTexture(picture, "red");
    // The second round has to draw without pixels in main memory, from the renderer's copy.
    for (int shot = 0; shot < 2; ++shot) {
        auto drawn = Screenshot();
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(HasColor(*drawn, 350, 350, red));
        EXPECT_TRUE(picture->rgba.empty());
    }
}

// The driver keeps only what was drawn lately on the engine clock: a picture
// from a file leaves it once out of sight for a while, or as soon as a new
// picture comes to the screen, and is decoded again when it comes back; a
// texture made in memory keeps its pixels as they were.
TEST_F(CanvasRendererTest, APictureNotDrawnForAWhileLeavesTheDriverAndComesBackTheSame) {
    // Must outlive the picture's use: the file is read again when the picture returns to the
    // screen.
    TempResources temp;
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(4, 4, 255, 0, 0), temp.folder / "red.png"));
    auto picture = ImageDecoder::OpenFile(temp.folder / "red.png");
    ASSERT_TRUE(picture);
    GameObject& fromFile = Rect("FromFile", {300, 300}, {100, 100}, {1, 1, 1});
    fromFile.GetComponent<Image>()->sprite = Sprite::WholeTexture(picture, "red");
    GameObject& made = scene.CreateObject("Made");
    PlaceFromTopLeft(made.Transform(), {600, 300});
    RawImage& raw = made.AddComponent<RawImage>();
    raw.texture = std::make_shared<Texture>(SolidTexture(2, 2, 0, 255, 0));
    // A copy to compare with later. Pixels made in memory have no file to come back from, so the
    // renderer must not drop them.
    const std::vector<std::uint8_t> madePixels = raw.texture->rgba;
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Textures().Size(), 2u);
    EXPECT_EQ(raw.texture->rgba, madePixels) << "uploading leaves pixels made in memory as they were";

    fromFile.SetActive(false);
    made.SetActive(false);
    // Half of the allowed idle time, so a frame without the two pictures must keep them.
    scene.Advance(GpuTextureCache::IdleSeconds / 2);
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Textures().Size(), 2u) << "out of sight only briefly";
    // Together one and a half times IdleSeconds since they were last drawn. It is the next frame
    // that removes them.
    scene.Advance(GpuTextureCache::IdleSeconds);
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Textures().Size(), 0u) << "out of sight for longer than IdleSeconds";

    fromFile.SetActive(true);
    made.SetActive(true);
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 350, 350, red)) << "decoded again from its file";
    EXPECT_TRUE(HasColor(*shot, 600, 300, green));
    // Uploading again drops the decoded pixels again.
    EXPECT_TRUE(picture->rgba.empty());
    EXPECT_EQ(raw.texture->rgba, madePixels);

    // A new screen's picture makes room first: what went out of sight goes at once.
    ASSERT_TRUE(ImageWriter::SavePNG(SolidTexture(4, 4, 255, 255, 0), temp.folder / "yellow.png"));
    auto next = ImageDecoder::OpenFile(temp.folder / "yellow.png");
    ASSERT_TRUE(next);
    fromFile.SetActive(false);
    made.SetActive(false);
    // Beyond StaleSeconds, so both hidden textures may go as soon as a new upload asks for room.
    scene.Advance(GpuTextureCache::StaleSeconds * 2);
    Rect("Next", {900, 300}, {100, 100}, {1, 1, 1}).GetComponent<Image>()->sprite = Sprite::WholeTexture(next, "next");
    canvas->DrawFrame(scene);
    EXPECT_EQ(canvas->Textures().Size(), 1u) << "only the new picture";
}

// What lies under a full-screen opaque picture is not drawn at all: its
// label is never rasterised and its picture never uploaded. A cover that is
// see-through, faded, turned or short of the canvas hides nothing.
TEST_F(CanvasRendererTest, NothingUnderAFullScreenOpaquePictureIsDrawn) {
    struct Case {
        const char* name;
        float alpha, groupAlpha, turn;
        Vec2 size;
        bool opaqueTexture;
        bool hides;
    };
    // Only the first two covers fill the canvas, unturned and fully opaque. Each later case
    // changes one property and must let everything below be drawn.
    const Case cases[] = {
        {"opaque", 1, 1, 0, {1920, 1080}, true, true},
        {"larger than the canvas", 1, 1, 0, {2400, 1400}, true, true},
        {"translucent tint", 0.99f, 1, 0, {1920, 1080}, true, false},
        {"faded group", 1, 0.5f, 0, {1920, 1080}, true, false},
        {"turned", 1, 1, 10, {2400, 1400}, true, false},
        {"short of the canvas", 1, 1, 0, {1900, 1080}, true, false},
        {"picture with alpha", 1, 1, 0, {1920, 1080}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene and renderer for each case, because the counters checked at the end add up
        // over a renderer's life.
        Scene fresh;
        auto renderer = CanvasRenderer::CreateOffscreen();
        ASSERT_TRUE(renderer);
        GameObject& under = ScreenRect(fresh, "Under", {100, 100}, {400, 200});
        under.AddComponent<Text>().text = "hidden";
        GameObject& picture = ScreenRect(fresh, "Picture", {600, 100}, {100, 100});
        picture.AddComponent<Image>().sprite = SolidSprite(0, 255, 0);
        // Centres the cover: a size of 2400 by 1400 starts at (-240, -160), while a width of 1900
        // leaves 10 pixels bare on either side.
        GameObject& cover = ScreenRect(fresh, "Cover", (canvasSize - c.size) * 0.5f, c.size);
        cover.Transform().localRotation = c.turn;
        if (c.groupAlpha < 1) cover.AddComponent<CanvasGroup>().alpha = c.groupAlpha;
        RawImage& raw = cover.AddComponent<RawImage>();
        raw.texture = std::make_shared<Texture>(SolidTexture(2, 2, 255, 0, 0));
        // The flag decides and not the pixels, which are the same in every case.
        raw.texture->opaque = c.opaqueTexture;
        raw.color = {1, 1, 1, c.alpha};
        renderer->DrawFrame(fresh);
        EXPECT_EQ(renderer->Texts().RasterizeCount(), c.hides ? 0u : 1u);
        // A hiding cover is the only texture; otherwise the label, the green picture and the cover
        // make three.
        EXPECT_EQ(renderer->Textures().Size(), c.hides ? 1u : 3u);
    }
}

TEST_F(CanvasRendererTest, AMalformedTextureIsReportedOnceAndDrawnOnceRepaired) {
    GameObject& picture = scene.CreateObject("Broken");
    PlaceFromTopLeft(picture.Transform(), {300, 300});
    RawImage& raw = picture.AddComponent<RawImage>();
    raw.texture = std::make_shared<Texture>();
    raw.texture->width = raw.texture->height = 2;  // but no pixels
    // Several frames, because the failure must be logged once and not for every frame that meets
    // the same broken texture.
    for (int frame = 0; frame < 3; ++frame) canvas->DrawFrame(scene);
    int errors = 0;
    for (const Log::Line& line : Log::Lines())
        errors += line.level == Log::Level::Error && line.text.find("Texture not uploaded") != std::string::npos;
    EXPECT_EQ(errors, 1);

    raw.texture->rgba = SolidTexture(2, 2, 0, 255, 0).rgba;
    // A new version makes the renderer try again after the failed upload.
    ++raw.texture->version;
    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 300, 300, green));
}

TEST_F(CanvasRendererTest, OtherDrawablesDrawAtTheirPlaceInTheTree) {
    GameObject& holder = scene.CreateObject("Holder");
    // The figure is centred here and covers x 1400 to 1600 and y 700 to 900, with its tip at the
    // top. At y 720 it is only about 20 wide, so x 1410 is still background.
    PlaceFromTopLeft(holder.Transform(), {1500, 800});
    holder.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& figure = scene.CreateObject("Figure", &holder);
    figure.Transform().size = {200, 200};
    figure.AddComponent<TriangleGraphic>();
    // Overlaps the right half of the triangle and comes later among the siblings, so it must hide
    // it there.
    Rect("Cover", {1500, 750}, {200, 200}, {1, 0, 0});

    auto shot = Screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(HasColor(*shot, 1450, 880, {128, 128, 255}));  // the triangle, half transparent
    EXPECT_TRUE(HasColor(*shot, 1410, 720, blue));             // beside its tip
    EXPECT_TRUE(HasColor(*shot, 1550, 880, red));              // a later sibling covers it
}

TEST(CanvasRendererWindowTest, MapsWindowPointsAndScreenshotsAtCanvasSize) {
    // Lets the test run without a display; it has to be set before the window is opened.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    Resources::SetRoot("resources");
    Scene scene;
    auto window = CanvasRenderer::OpenWindow("canvas test", 1000, 1000);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->IsOffscreen());
    // The 1920 by 1080 canvas fits the width of 1000 at a scale of about 0.52 and is 562.5 high,
    // which leaves bars of 218.75 above and below. Window row 219 is therefore the canvas's top
    // edge.
    const Vec2 top = window->WindowToScreen(500, 219);
    EXPECT_NEAR(top.x, 960, 1);
    EXPECT_NEAR(top.y, 0, 1);
    SDL_SetWindowSize(window->Window(), 3000, 1000);
    // Lets SDL take in the new size before points are mapped with it.
    SDL_PumpEvents();
    // Now the height limits the scale to about 0.926, the canvas is about 1778 wide, and the bars
    // at the sides are about 611 each.
    const Vec2 left = window->WindowToScreen(611, 500);
    EXPECT_NEAR(left.x, 0, 1);
    EXPECT_NEAR(left.y, 540, 1);

    GameObject& square = scene.CreateObject("Red");
    square.Transform().pivot = {0, 1};
    PlaceFromTopLeft(square.Transform(), {100, 100});
    square.AddComponent<Image>().color = {1, 0, 0};
    window->DrawFrame(scene);
    const auto file = std::filesystem::temp_directory_path() / "pimo-canvas-window.png";
    // The picture has the canvas's size whatever the window measures, so canvas coordinates hold
    // here too.
    ASSERT_TRUE(window->SaveScreenshot(scene, file));
    auto shot = ImageDecoder::DecodeFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1920);
    EXPECT_TRUE(HasColor(*shot, 150, 150, red));
    // This scene has no blue background, so the area beside the square is black.
    EXPECT_TRUE(HasColor(*shot, 250, 250, {0, 0, 0}));
}
}  // namespace
