#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class Scene;

// The kit the game's scene and templates are built with, in code.
//
// Positions are y-up, in canvas units, relative to the parent's rectangle
// (see RectTransform): a Layout says which point of the parent the object
// hangs from (its anchor), which point of the object hangs there (its
// pivot) and the offset between them. So
//
//     MakeImage(board, "Blank", Layout::Centered({0, -30}, {150, 150}), white);
//     MakeButton(canvas, "Button_Home", Layout::Pinned(Corner::TopLeft, {60, -60}, {160, 160}), coral,
//                manager, &GameManager::OnClick_Home);
//     MakeImage(canvas, "Image_Dim", Layout::Fill(), {0, 0, 0, 0.5f});
//
// put a blank 30 below the board's centre, the home button 60 in from the
// top-left corner and a dimmer over the whole screen. Other anchors go in a
// Layout of their own, fields named in order from .position (the compiler
// warns about a skipped leading field):
//
//     {.position = {0, 0}, .size = {0, 180}, .anchorMin = Corner::BottomLeft,
//      .anchorMax = Corner::BottomRight, .pivot = Corner::Bottom}
//
// is a strip 180 high along the bottom edge, as wide as its parent.
//
// Each template of the game (a mission, a popup, a catalogue entry) is one
// file in scene/ with a function returning its ObjectTemplate, built from
// these calls. Engine tests cannot use the kit (scene/ is game code above
// the engine); they place rectangles with tests/support/ScreenRect.h.

// Points of a rectangle, for anchors and pivots: (0, 0) bottom left, (1, 1) top right.
namespace Corner {
inline constexpr Vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
inline constexpr Vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline constexpr Vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
}  // namespace Corner

struct Layout {
    Vec2 position;        // the pivot's offset from the anchor, y up
    Vec2 size{100, 100};  // with the anchors apart: added to their span
    Vec2 anchorMin = Corner::Center;
    Vec2 anchorMax = Corner::Center;
    Vec2 pivot = Corner::Center;

    // Centre on the parent's centre, `position` away from it.
    static Layout Centered(Vec2 position, Vec2 size);
    // Anchor and pivot at the same point of the parent and the object (a
    // corner, an edge's middle), so `position` is the margin from there:
    // Pinned(Corner::TopRight, {-60, -60}, size) sits 60 in from the top right.
    static Layout Pinned(Vec2 point, Vec2 position, Vec2 size);
    // Covers the parent, `inset` in from each of its edges, and stretches with it.
    static Layout Fill(float inset = 0);

    void ApplyTo(RectTransform& rect) const;
};

// A root covering the whole canvas, for everything else to hang from.
GameObject& MakeCanvas(Scene& scene, std::string name = "Canvas");
// An empty rectangle: a container, a place for a figure or an effect.
GameObject& MakeRect(GameObject& parent, std::string name, const Layout& layout);
// A rectangle filled with `color`; it catches presses.
Image& MakeImage(GameObject& parent, std::string name, const Layout& layout, Color color);
// A picture from a sprite atlas ("Atlas/UI", "cloud"), fitted inside the
// rectangle with its proportions kept. A missing atlas or sprite is logged
// and leaves a plain rectangle of the tint.
Image& MakeSprite(GameObject& parent, std::string name, const Layout& layout, const std::string& atlas,
                  const std::string& sprite);

struct LabelStyle {
    int fontSize = 52;
    bool bold = true;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color color = Color::FromHex(0x3A3A55);
};
// A label showing `key` of the localization table in the current language,
// re-texted when the language changes. An empty key makes a label whose
// text the code sets. Labels let presses through to what is under them.
Text& MakeLabel(GameObject& parent, std::string name, const Layout& layout, const std::string& key,
                const LabelStyle& style = {});

// A button filled with `color`; its clicks go to `handler` of `owner` (a
// component, often on the button's own object or a manager) while the owner
// lives (or bind later: button.onClick.AddListener(&owner, &Owner::OnClick_X)).
// Put its caption under it with MakeLabel.
Button& MakeButton(GameObject& parent, std::string name, const Layout& layout, Color color);
template <class Owner>
Button& MakeButton(GameObject& parent, std::string name, const Layout& layout, Color color, Owner& owner,
                   void (Owner::*handler)()) {
    Button& button = MakeButton(parent, std::move(name), layout, color);
    button.onClick.AddListener(&owner, handler);
    return button;
}

// An opacity group over a rectangle: shown (alpha 1, catching presses) or
// hidden (alpha 0, letting presses through), as a screen or panel starts.
CanvasGroup& MakeGroup(GameObject& parent, std::string name, const Layout& layout, bool shown = true);
