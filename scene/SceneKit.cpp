/*
 * Turns a Layout and a few style values into objects in a scene. The calls that make a child go
 * through MakeRect, which creates it in its parent's scene and applies the Layout. The others then
 * add their component and return a reference to it, so callers can go on setting fields or reach
 * the object through Owner().
 */
#include "scene/SceneKit.h"

#include "content/Localization_UIText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"

Layout Layout::Centered(Vec2 position, Vec2 size) { return {position, size}; }

// One point serves as both anchors and the pivot: with Corner::Right and {-30, 0} the object's
// right edge lies 30 inside the parent's.
Layout Layout::Pinned(Vec2 point, Vec2 position, Vec2 size) { return {position, size, point, point, point}; }

// The anchors span the parent, so size is what is added to that span: an inset of 10 in a 400 by
// 300 parent gives 380 by 280, centred.
Layout Layout::Fill(float inset) {
    return {{0, 0}, {-2 * inset, -2 * inset}, Corner::BottomLeft, Corner::TopRight, Corner::Center};
}

void Layout::ApplyTo(RectTransform& rect) const {
    rect.localPosition = position;
    rect.size = size;
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
}

GameObject& MakeCanvas(Scene& scene, std::string name) {
    GameObject& canvas = scene.CreateObject(std::move(name));
    canvas.Transform().Stretch();
    return canvas;
}

GameObject& MakeRect(GameObject& parent, std::string name, const Layout& layout) {
    GameObject& object = parent.OwnerScene().CreateObject(std::move(name), &parent);
    layout.ApplyTo(object.Transform());
    return object;
}

Image& MakeImage(GameObject& parent, std::string name, const Layout& layout, Color color) {
    Image& image = MakeRect(parent, std::move(name), layout).AddComponent<Image>();
    image.color = color;
    return image;
}

Image& MakeSprite(GameObject& parent, std::string name, const Layout& layout, const std::string& atlas,
                  const std::string& sprite) {
    Image& image = MakeRect(parent, std::move(name), layout).AddComponent<Image>();
    image.preserveAspect = true;
    auto sheet = Resources::Load<SpriteAtlas>(atlas);
    // A missing atlas and a missing sprite both end in null, so one check below covers both, and
    // the caller gets an Image either way.
    image.sprite = sheet ? sheet->GetSprite(sprite) : nullptr;
    if (!image.sprite)
        Log::Error("No sprite \"" + sprite + "\" in atlas \"" + atlas + "\" for " + image.Owner().Path());
    return image;
}

Text& MakeLabel(GameObject& parent, std::string name, const Layout& layout, const std::string& key,
                const LabelStyle& style) {
    GameObject& object = MakeRect(parent, std::move(name), layout);
    Text& text = object.AddComponent<Text>();
    text.fontSize = style.fontSize;
    text.bold = style.bold;
    text.alignment = style.alignment;
    text.color = style.color;
    text.raycastTarget = false;
    // Without a key there is no localization component, so nothing competes with the text the code
    // sets.
    if (!key.empty()) object.AddComponent<Localization_UIText>().key = key;
    return text;
}

Button& MakeButton(GameObject& parent, std::string name, const Layout& layout, Color color) {
    Image& face = MakeImage(parent, std::move(name), layout, color);
    return face.Owner().AddComponent<Button>();
}

CanvasGroup& MakeGroup(GameObject& parent, std::string name, const Layout& layout, bool shown) {
    CanvasGroup& group = MakeRect(parent, std::move(name), layout).AddComponent<CanvasGroup>();
    // Both follow shown: a group at alpha 0 that still blocked would swallow presses unseen.
    group.alpha = shown ? 1 : 0;
    group.blocksRaycasts = shown;
    return group;
}
