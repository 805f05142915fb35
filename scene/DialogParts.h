#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "dialogs/ToggleBtn.h"
#include "engine/ui/Button.h"
#include "scene/SceneKit.h"

// Pieces the two dialogs share, drawn from the "Dialogs" atlas.

inline constexpr const char* DialogsAtlas = "Atlas/Dialogs";

// The black half-transparent cover over the whole screen behind a dialog;
// it catches the presses meant for what lies below.
void MakeDim(GameObject& parent);

// The white card, centred: 1000x640 inside its 1080x720 picture, its centre
// 12 units above the picture's.
GameObject& MakeCard(GameObject& parent);
inline constexpr float CardCentreY = 12;
inline constexpr float CardHalfWidth = 500, CardHalfHeight = 320;

// A dialog button's picture and the size of its caption.
struct DialogButtonSize {
    Vec2 picture{300, 156};
    int fontSize = 56;
};
// The large "button_no_large" of a question that ends or leaves something.
inline constexpr DialogButtonSize LargeDialogButton{{540, 236}, 80};

// Makes `row` a switch: the on and off pictures at its right end, and the
// whole row its target. Shown on or off from the start as `on` says.
ToggleBtn& MakeSwitch(GameObject& row, bool on);

// One of the dialog buttons (sprite "button_yes", "button_no", "button_ok",
// "button_plain", "button_no_large") with its caption in dark text on the face.
Button& MakeDialogButton(GameObject& parent, std::string name, Vec2 position, const std::string& sprite,
                         const std::string& captionKey, const DialogButtonSize& size = {});
