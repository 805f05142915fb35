/*
 * Keeps a chosen index in step with a caption and builds a temporary list of buttons on demand.
 * Show creates that list as a separate root object, sized and placed from the control's world
 * rectangle; an item's click goes through SetValue and then Hide, and a click on the root hides it
 * as well. `list` tells whether one is open, so Show does nothing while it is set.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Canvas.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void Dropdown::SetValue(int requested) {
    // The current option asked for again is no change. Any other request
    // clamps to the options and is reported, even when the clamp lands on the
    // current option: callers rely on hearing back about every other index.
    if (requested == value || options.empty()) return;
    value = std::clamp(requested, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
    // Reported last, so listeners already see the new value and caption.
    onValueChanged.Invoke(value);
}

// Unlike SetValue, this rewrites the caption even when the index is the current one.
void Dropdown::SetValueWithoutNotify(int requested) {
    if (options.empty()) return;
    value = std::clamp(requested, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    // `options` may have changed since the value was set; an index outside it shows an empty
    // caption.
    bool valid = value >= 0 && value < static_cast<int>(options.size());
    caption->SetText(valid ? options[value] : std::string());
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list is not a child of this object, so it has to be closed explicitly.
    Hide();
}

void Dropdown::Show() {
    if (list || options.empty()) return;
    Scene& scene = OwnerScene();
    const RectTransform& rect = Transform();
    Vec2 scale = rect.WorldScale();
    Vec2 rectSize = rect.RectSize();
    // The list does not inherit the control's scale, so it is applied here: 200 by 40 at scale 0.5
    // gives items of 100 by 20.
    Vec2 itemSize{rectSize.x * scale.x, rectSize.y * scale.y};
    float listHeight = itemSize.y * static_cast<float>(options.size());
    Affine world = rect.WorldMatrix();
    // The list's top-left corner: under the control, or over it when there
    // is no room below but there is above.
    Vec2 below = world.Apply(rect.LocalMin());
    Vec2 above = world.Apply({rect.LocalMin().x, rect.LocalMax().y}) + Vec2{0, listHeight};
    // With y up, a 200 high list under a control whose bottom is at 150 would end at -50. If the
    // control is 40 high, the list goes over it with its top at 390. When neither side has room,
    // it stays below.
    Vec2 topLeft = below.y - listHeight >= 0 || above.y > canvasSize.y ? below : above;

    scene.Build([&] {
        // The list root is the blocker: far larger than the canvas, so it
        // covers the screen however the canvas is fitted to the window.
        GameObject& root = scene.CreateObject("Dropdown List");
        root.Transform().size = canvasSize * 3;
        root.AddComponent<Image>().color = {0, 0, 0, 0};
        root.AddComponent<Button>().onClick.AddListener(this, &Dropdown::Hide);
        if (listSprite) BuildBackdrop(root, topLeft, {itemSize.x, listHeight});
        for (int i = 0; i < static_cast<int>(options.size()); ++i)
            BuildItem(root, i, topLeft - Vec2{0, itemSize.y * i}, itemSize);
        list = &root;
    });
    onListOpened.Invoke();
}

void Dropdown::BuildBackdrop(GameObject& listRoot, Vec2 topLeft, Vec2 listSize) {
    // The part of the sprite that must cover the items. The whole sprite is scaled until this part
    // matches the list, and its margins stick out around it. For a 200 by 100 list and a 100 by 50
    // area at (10, 5), the scale is 2 and the backdrop moves 20 left and 10 up.
    const Sprite::Region& area = listSpriteArea;
    if (area.width <= 0 || area.height <= 0) return;
    Vec2 scale{listSize.x / static_cast<float>(area.width), listSize.y / static_cast<float>(area.height)};
    GameObject& backdrop = OwnerScene().CreateObject("List Backdrop", &listRoot);
    backdrop.Transform().pivot = {0, 1};
    backdrop.Transform().size = {static_cast<float>(listSprite->Width()) * scale.x,
                                 static_cast<float>(listSprite->Height()) * scale.y};
    backdrop.Transform().SetWorldPosition(
        topLeft + Vec2{-static_cast<float>(area.x) * scale.x, static_cast<float>(area.y) * scale.y});
    Image& image = backdrop.AddComponent<Image>();
    image.sprite = listSprite;
    // Presses on the margins pass to the root, which closes the list.
    image.raycastTarget = false;
}

void Dropdown::BuildItem(GameObject& listRoot, int index, Vec2 topLeft, Vec2 itemSize) {
    Scene& scene = OwnerScene();
    GameObject& item = scene.CreateObject("Item " + std::to_string(index) + ": " + options[index], &listRoot);
    item.Transform().pivot = {0, 1};
    item.Transform().size = itemSize;
    item.Transform().SetWorldPosition(topLeft);
    bool chosen = index == value;
    Image& face = item.AddComponent<Image>();
    // Without a list sprite the item paints its own background; with one it stays transparent so
    // the backdrop shows through.
    if (!listSprite) {
        face.color = chosen ? highlightColor : Color{};
    } else {
        face.color = {1, 1, 1, 0};  // still catches the press
        if (chosen) {
            GameObject& highlight = scene.CreateObject("Item Highlight", &item);
            highlight.Transform().Stretch();
            highlight.Transform().size = {-2 * highlightInset, -2 * highlightInset};
            Image& mark = highlight.AddComponent<Image>();
            mark.color = highlightColor;
            mark.raycastTarget = false;
        }
    }
    // Picking the current option reports nothing, as SetValue returns early, but still closes the
    // list.
    item.AddComponent<Button>().onClick.AddListener(this, [this, index] {
        SetValue(index);
        Hide();
    });

    GameObject& label = scene.CreateObject("Item Label", &item);
    constexpr float inset = 20;
    label.Transform().SetAnchor({0, 1});
    label.Transform().pivot = {0, 1};
    label.Transform().localPosition = {inset, 0};
    // Leaves the inset on both sides: an item 200 wide gets a label of 160, and one under 40 wide
    // gets 0 instead of a negative width.
    label.Transform().size = {std::max(itemSize.x - 2 * inset, 0.0f), itemSize.y};
    Text& text = label.AddComponent<Text>();
    text.SetText(options[index]);
    text.alignment = TextAnchor::MiddleLeft;
    if (Text* caption = captionText.Get()) {
        text.fontSize = caption->fontSize;
        text.bold = caption->bold;
        text.color = caption->color;
    }
}

void Dropdown::Hide() {
    if (GameObject* shown = list.Get()) Destroy(*shown);
    // Cleared at once, so Show can open a new list right after, whenever the old object goes away.
    list.Reset();
}
