/*
 * Checks that the viewport fits a 1920x1080 canvas centred into an output of another shape, and
 * that points convert both ways. Each case compares the whole-pixel rectangle, then maps an output
 * point to canvas units and feeds that result back through the forward transform. A separate test
 * covers an output of no size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CanvasViewport.h"

namespace {
TEST(CanvasViewportTest, MapsOutputPixelsBackToCanvasUnitsAcrossLetterboxes) {
    struct Case {
        const char* name;
        int width, height;
        CanvasViewport::Rect area;  // the canvas on the output
        Vec2 output, canvas;        // one point and where it lands
    };
    // At 1000x1000 the scale is 1000/1920, so the canvas is 562.5 pixels high with 218.75 above
    // it. The rectangle holds whole pixels (219 and 562), yet point mapping must keep the
    // fraction: starting from 219 would put 218.75 at about -0.48, outside the 0.05 tolerance.
    const Case cases[] = {
        {"same size", 1920, 1080, {0, 0, 1920, 1080}, {960, 540}, {960, 540}},
        {"exact 16:9 smaller", 1280, 720, {0, 0, 1280, 720}, {640, 360}, {960, 540}},
        {"exact 16:9 corner", 1280, 720, {0, 0, 1280, 720}, {1280, 720}, {1920, 1080}},
        {"square: bars top and bottom", 1000, 1000, {0, 219, 1000, 562}, {500, 218.75f}, {960, 0}},
        {"square: bottom edge", 1000, 1000, {0, 219, 1000, 562}, {1000, 781.25f}, {1920, 1080}},
        {"square: on the top bar", 1000, 1000, {0, 219, 1000, 562}, {0, 0}, {0, -420}},
        {"wide: bars left and right", 3000, 1000, {611, 0, 1778, 1000}, {611.1111f, 0}, {0, 0}},
        {"wide: centre", 3000, 1000, {611, 0, 1778, 1000}, {1500, 500}, {960, 540}},
        {"wide: on the right bar", 3000, 1000, {611, 0, 1778, 1000}, {3000, 1000}, {2580, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CanvasViewport viewport(c.width, c.height);
        const CanvasViewport::Rect area = viewport.PixelRect();
        EXPECT_EQ(area.x, c.area.x);
        EXPECT_EQ(area.y, c.area.y);
        EXPECT_EQ(area.width, c.area.width);
        EXPECT_EQ(area.height, c.area.height);
        const Vec2 canvas = viewport.ToScreen(c.output);
        EXPECT_NEAR(canvas.x, c.canvas.x, 0.05f);
        EXPECT_NEAR(canvas.y, c.canvas.y, 0.05f);
        // And forwards again.
        const Vec2 back = viewport.ScreenToOutput().Apply(canvas);
        EXPECT_NEAR(back.x, c.output.x, 0.05f);
        EXPECT_NEAR(back.y, c.output.y, 0.05f);
    }
}

TEST(CanvasViewportTest, AnEmptyOutputStillMapsWithoutDividingByZero) {
    const CanvasViewport viewport(0, 0);
    // A zero scale would turn the inverse mapping into infinity or NaN.
    EXPECT_GT(viewport.Scale(), 0);
    const Vec2 canvas = viewport.ToScreen({0, 0});
    EXPECT_TRUE(std::isfinite(canvas.x) && std::isfinite(canvas.y));
}
}  // namespace
