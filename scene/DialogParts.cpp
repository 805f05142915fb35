/*
 * Builds the shared dialog pieces as children of the object passed in. The caller gets back the
 * part it still has to fill or wire: the card's object, the button or the toggle.
 */
#include "scene/DialogParts.h"

void MakeDim(GameObject& parent) { MakeImage(parent, "Image_Dim", Layout::Fill(), {0, 0, 0, 0.5f}); }

GameObject& MakeCard(GameObject& parent) {
    Image& card = MakeSprite(parent, "Image_Card", Layout::Centered({0, 0}, {1080, 720}), DialogsAtlas, "card");
    return card.Owner();
}

// The caption box is 40 x 46 smaller than the picture: the default 300 x 156 gives 260 x 110,
// inside the 280 x 120 face.
Button& MakeDialogButton(GameObject& parent, std::string name, Vec2 position, const std::string& sprite,
                         const std::string& captionKey, const DialogButtonSize& size) {
    Image& face = MakeSprite(parent, std::move(name), Layout::Centered(position, size.picture), DialogsAtlas, sprite);
    // The face is 20 narrower and 36 lower than the picture, at its top: its centre 12 units up.
    MakeLabel(face.Owner(), "Text_Caption", Layout::Centered({0, 12}, size.picture - Vec2{40, 46}), captionKey,
              {.fontSize = size.fontSize});
    return face.Owner().AddComponent<Button>();
}

ToggleBtn& MakeSwitch(GameObject& row, bool on) {
    ToggleBtn& toggle = row.AddComponent<ToggleBtn>();
    // Both pictures get the same place, so the switch stays put when one gives way to the other.
    const Layout place = Layout::Pinned(Corner::Right, {0, 0}, {180, 104});
    toggle.obj_Check = MakeSprite(row, "Switch_On", place, DialogsAtlas, "toggle_on").Owner();
    toggle.obj_Uncheck = MakeSprite(row, "Switch_Off", place, DialogsAtlas, "toggle_off").Owner();
    toggle.isCheck = on;
    row.AddComponent<Button>().onClick.AddListener(&toggle, &ToggleBtn::OnClick);
    return toggle;
}
