/*
 * Checks what decides how pictures and labels look on screen: opacity inherited from groups, fades
 * and colour changes over time, the key under which a text's texture is kept, and sizing by
 * sprite. Tests build small objects in the shared scene fixture, change fields directly or advance
 * the clock, and read the result back without drawing.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
class GraphicTest : public UiTestScene {};
}  // namespace

TEST_F(GraphicTest, GroupAlphasMultiplyDownTheTree) {
    GameObject& screen = scene.CreateObject("Screen");
    GameObject& panel = scene.CreateObject("Panel", &screen);
    GameObject& picture = Box("Picture", {0, 0}, {10, 10}, &panel);
    screen.AddComponent<CanvasGroup>().alpha = 0.5f;
    CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
    panelGroup.alpha = 0.4f;
    Image& image = *picture.GetComponent<Image>();
    image.color.a = 0.5f;
    // The groups give 0.5 * 0.4 = 0.2, and the picture's own 0.5 brings the drawn alpha to 0.1.
    // With the panel's group disabled, the screen's 0.5 is all that is left.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(picture), 0.2f);
    EXPECT_FLOAT_EQ(image.DrawColor().a, 0.1f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(screen), 0.5f) << "groups below do not count";
    panelGroup.SetEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(picture), 0.5f) << "a disabled group counts for nothing";
}

TEST_F(GraphicTest, FadesAndColourTweens) {
    GameObject& object = Box("Object", {0, 0}, {10, 10});
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    Image& image = *object.GetComponent<Image>();
    bool faded = false;
    // Linear easing makes the middle predictable: after 0.25 of 0.5 seconds the alpha is about
    // 0.5. The tolerance allows for time moving in frames.
    group.FadeTo(0, 0.5f).SetEase(Ease::Linear).OnComplete(&group, [&] { faded = true; });
    image.ColorTo(Color::FromHex(0x8FD3FF, 0.5f), 1).SetEase(Ease::Linear);
    scene.Advance(0.25);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    scene.Advance(0.25);
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_TRUE(faded);
    scene.Advance(0.5);
    // The clock has now run 0.25 + 0.25 + 0.5 = 1 second, the full length of the colour change.
    EXPECT_EQ(image.color, Color::FromHex(0x8FD3FF, 0.5f));
    image.FadeTo(1, 0.5f);
    scene.Advance(0.5);
    EXPECT_FLOAT_EQ(image.color.a, 1);
    EXPECT_FLOAT_EQ(image.color.b, 1) << "a fade leaves the colour";
}

TEST_F(GraphicTest, TweensDieWithTheirGraphic) {
    GameObject& object = Box("Object", {0, 0}, {10, 10});
    Image& image = *object.GetComponent<Image>();
    bool completed = false;
    image.FadeTo(0, 1).OnComplete(&image, [&] { completed = true; });
    Destroy(image);
    // Runs well past the tween's one second, so a surviving tween would have completed by now.
    scene.Advance(2);
    EXPECT_FALSE(completed);
}

TEST_F(GraphicTest, TextCacheKeyIgnoresColour) {
    Text& text = scene.CreateObject("Label").AddComponent<Text>();
    text.SetText("가나 Abc");
    Text::Key before = text.CacheKey();
    text.color = Color::FromHex(0xFFD449);
    EXPECT_EQ(text.CacheKey(), before) << "a new colour is a tint, not a new texture";
    struct Case {
        const char* what;
        void (*change)(Text&);
    };
    const Case cases[] = {
        {"text", [](Text& t) { t.SetText("다른"); }},
        {"size", [](Text& t) { t.fontSize = 60; }},
        {"bold", [](Text& t) { t.bold = true; }},
        {"alignment", [](Text& t) { t.alignment = TextAnchor::MiddleCenter; }},
        {"rectangle", [](Text& t) { t.Transform().size.x = 640; }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case because the changes pile up on one text; each must alter the
        // key by itself.
        Text::Key previous = text.CacheKey();
        c.change(text);
        EXPECT_NE(text.CacheKey(), previous) << c.what;
    }
}

TEST_F(GraphicTest, NativeSizeIsTheSpriteRegion) {
    GameObject& object = Box("Object", {0, 0}, {10, 10});
    Image& image = *object.GetComponent<Image>();
    image.SetNativeSize();
    EXPECT_EQ(object.Transform().size, (Vec2{10, 10})) << "no sprite, no change";
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::make_shared<Texture>(256, 256);
    // Smaller than the 256 by 256 texture, so a size taken from the whole texture would be
    // noticed.
    sprite->region = {64, 0, 120, 80};
    image.sprite = sprite;
    image.SetNativeSize();
    EXPECT_EQ(object.Transform().size, (Vec2{120, 80}));
}
