/*
 * Asks directly which object a press at a point would land on, without sending pointer events. The
 * tests cover draw order, switches that take an object out of the running, transparent sprite
 * pixels, turned and scaled rectangles, and clipping by a scroll view. Most build overlapping
 * boxes and expect either the upper one or what lies behind it.
 */
#include <memory>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine_ui/UiTestScene.h"

namespace {
// HitAt runs no frame, so it answers from the scene as it stands, including changes made on the
// line before.
class RaycastTest : public UiTestScene {
protected:
    // `point` in screen units, as the pointer reports it.
    GameObject* HitAt(Vec2 point) { return EventSystem::RaycastTop(scene, ScreenToCanvas(point)); }
};

// 10x10 picture, opaque except its top-left quarter.
std::shared_ptr<Sprite> SpriteWithClearCorner() {
    // Only the alpha byte matters to these tests, at offset 3 of each four-byte pixel. Pixel (4,
    // 4) has its alpha at (44 * 4) + 3 = 179 and is clear; pixel (5, 0) has it at 23 and is
    // opaque.
    auto texture = std::make_shared<Texture>(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) texture->rgba[(y * 10 + x) * 4 + 3] = x < 5 && y < 5 ? 0 : 255;
    return Sprite::WholeTexture(texture, "corner");
}
}  // namespace

TEST_F(RaycastTest, TopmostFollowsDrawOrder) {
    GameObject& first = Box("First", {0, 0}, {200, 200});
    GameObject& deepChild = Box("DeepChild", {0, 0}, {100, 100}, &Box("Child", {0, 0}, {150, 150}, &first));
    GameObject& second = Box("Second", {50, 50}, {200, 200});
    EXPECT_EQ(HitAt({10, 10}), &deepChild) << "a child is drawn over its parent";
    EXPECT_EQ(HitAt({60, 60}), &second) << "a later sibling is drawn over the whole earlier subtree";
    // At x 190 the point is past Child's 150, and at y 20 it is above Second's top edge at 50, so
    // First is what remains.
    EXPECT_EQ(HitAt({190, 20}), &first);
    EXPECT_EQ(HitAt({500, 500}), nullptr);
    // Second is already last, so this changes nothing. The next call moves First and its whole
    // subtree above Second.
    second.SetAsLastSibling();
    first.SetAsLastSibling();
    EXPECT_EQ(HitAt({60, 60}), &deepChild) << "reordering siblings reorders hits";
}

TEST_F(RaycastTest, OnlyLiveRaycastTargetsCatchPresses) {
    GameObject& container =
        ScreenRect(scene, "Container", {0, 0}, {1000, 1000});  // no graphic: presses pass through it
    // Above is the fallback for the cases below: when Top stops catching, the press must land here
    // and not on nothing.
    GameObject& above = Box("Above", {0, 0}, {100, 100}, &container);
    Image& image = *above.GetComponent<Image>();
    image.color.a = 0;
    EXPECT_EQ(HitAt({50, 50}), &above) << "an invisible image still catches presses";

    struct Case {
        const char* what;
        void (*change)(GameObject&, Image&);
    };
    const Case cases[] = {
        {"raycastTarget off", [](GameObject&, Image& i) { i.raycastTarget = false; }},
        {"graphic disabled", [](GameObject&, Image& i) { i.SetEnabled(false); }},
        {"object inactive", [](GameObject& o, Image&) { o.SetActive(false); }},
        {"group lets presses through",
         [](GameObject& o, Image&) { o.Parent()->AddComponent<CanvasGroup>().blocksRaycasts = false; }},
        {"destroyed this frame", [](GameObject& o, Image&) { Destroy(o); }},
    };
    for (const Case& c : cases) {
        // Each case gets its own Holder, because the group case changes the parent and would
        // otherwise affect the cases after it.
        GameObject& top = Box("Top", {0, 0}, {100, 100}, &ScreenRect(scene, "Holder", {0, 0}, {100, 100}));
        c.change(top, *top.GetComponent<Image>());
        // No frame has run since the change. In the last case Top is destroyed but not yet
        // removed, and the raycast must already skip it.
        EXPECT_EQ(HitAt({50, 50}), &above) << c.what;
        Destroy(*top.Parent());
        scene.Frame(Clock::DefaultStep);
    }
}

TEST_F(RaycastTest, DisabledGroupOrBlockingGroupStillLetsItCatch) {
    GameObject& object = Box("Object", {0, 0}, {100, 100});
    CanvasGroup& group = object.AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_EQ(HitAt({50, 50}), nullptr);
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(object));
    // A disabled group counts as absent although its blocksRaycasts is still false. AllowsRaycasts
    // has to give the same answer as the raycast.
    group.SetEnabled(false);
    EXPECT_EQ(HitAt({50, 50}), &object);
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(object));
}

TEST_F(RaycastTest, AlphaThresholdUsesSpritePixels) {
    GameObject& below = Box("Below", {0, 0}, {200, 200});
    GameObject& picture = Box("Picture", {0, 0}, {200, 200});
    Image& image = *picture.GetComponent<Image>();
    image.sprite = SpriteWithClearCorner();
    struct Case {
        float threshold;
        Vec2 point;
        GameObject* hit;
    };
    const Case cases[] = {
        {0, {20, 20}, &picture},       // 0: the whole rectangle catches
        {0.5f, {20, 20}, &below},      // the clear corner lets the press through
        {0.5f, {150, 150}, &picture},  // opaque part
        {1, {150, 20}, &picture},      // fully opaque meets a threshold of 1
    };
    // The 10x10 sprite fills 200x200, so one pixel covers 20 units and the clear corner reaches to
    // 100. Point (20, 20) falls on pixel (1, 1), which is clear; (150, 20) falls on pixel (7, 1),
    // which is opaque.
    for (const Case& c : cases) {
        image.alphaHitTestMinimumThreshold = c.threshold;
        EXPECT_EQ(HitAt(c.point), c.hit) << c.threshold << " at " << c.point.x << "," << c.point.y;
    }
}

TEST_F(RaycastTest, APictureThatFailedToLoadTakesPressesOnItsRectangle) {
    GameObject& below = Box("Below", {0, 0}, {300, 300});
    GameObject& picture = Box("Picture", {0, 0}, {200, 200});
    Image& image = *picture.GetComponent<Image>();
    // The loader reports failure, so there are no pixels to compare with the threshold. The
    // picture then catches over its full 200x200, and (250, 250) lies outside that.
    image.sprite = Sprite::WholeTexture(
        Texture::Deferred(10, 10, "cut.png", [](std::vector<std::uint8_t>&) { return false; }), "cut");
    image.alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_EQ(HitAt({20, 20}), &picture);
    EXPECT_EQ(HitAt({150, 150}), &picture);
    EXPECT_EQ(HitAt({250, 250}), &below);
}

TEST_F(RaycastTest, AlphaThresholdFollowsTheFittedSpriteWithPreserveAspect) {
    GameObject& picture = Box("Picture", {0, 0}, {400, 200});
    picture.Transform().pivot = {0.5f, 0.5f};  // the square sprite is drawn 200x200 in the middle
    // Moving the pivot to the centre shifts the rectangle, so it is placed again with its centre
    // at (200, 100) and covers 0 to 400 across and 0 to 200 down.
    PlaceFromTopLeft(picture.Transform(), {200, 100});
    Image& image = *picture.GetComponent<Image>();
    image.sprite = SpriteWithClearCorner();
    image.preserveAspect = true;
    image.alphaHitTestMinimumThreshold = 0.5f;
    // The area is measured from the pivot, so -100 to 100 here means 100 to 300 across the screen.
    // Point (150, 50) is then 50 units into the sprite, on pixel (2, 2), inside the clear corner.
    Image::Area area = image.SpriteArea();
    EXPECT_FLOAT_EQ(area.min.x, -100);
    EXPECT_FLOAT_EQ(area.max.x, 100);
    EXPECT_EQ(HitAt({50, 150}), nullptr) << "beside the fitted sprite";
    EXPECT_EQ(HitAt({150, 50}), nullptr) << "its clear corner";
    EXPECT_EQ(HitAt({250, 150}), &picture);
}

TEST_F(RaycastTest, RotatedAndScaledRectangles) {
    GameObject& object = scene.CreateObject("Turned");
    object.AddComponent<Image>();
    PlaceFromTopLeft(object.Transform(), {500, 500});
    object.Transform().size = {100, 100};  // centred pivot
    struct Case {
        const char* what;
        float rotation;
        Vec2 scale;
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {"plain corner", 0, {1, 1}, {545, 545}, true},
        {"corner of a diamond is outside", 45, {1, 1}, {545, 545}, false},
        {"tip of a diamond is inside", 45, {1, 1}, {569, 500}, true},
        {"scaled up", 0, {2, 2}, {590, 590}, true},
        {"scaled down", 0, {0.5f, 0.5f}, {530, 500}, false},
        {"scaled to nothing catches nothing", 0, {0, 0}, {500, 500}, false},
        {"flattened catches nothing", 0, {1, 0}, {500, 500}, false},
    };
    // The plain square reaches 50 units from its centre. Turned by 45 degrees its tips reach 50 x
    // 1.414 = 70.7, so 69 to the side is inside, while 45 across plus 45 down makes 90 and is
    // outside. At half scale it reaches 25, so 30 misses.
    for (const Case& c : cases) {
        object.Transform().localRotation = c.rotation;
        object.Transform().localScale = c.scale;
        EXPECT_EQ(HitAt(c.point) == &object, c.hit) << c.what;
    }
}

TEST_F(RaycastTest, ScrollViewClipsItsContent) {
    GameObject& view = Box("View", {0, 0}, {200, 200});
    // No content is assigned to the scroll view. Clipping applies to its children anyway: (100,
    // 400) is inside Content but below the view's 200.
    view.AddComponent<ScrollRect>();
    GameObject& content = Box("Content", {0, 0}, {200, 600}, &view);
    EXPECT_EQ(HitAt({100, 100}), &content);
    EXPECT_EQ(HitAt({100, 400}), nullptr) << "content below the viewport is hidden";
}
