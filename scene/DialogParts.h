#pragma once
#include <string>

#include "engine/core/GameObject.h"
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

// One of the 300x156 dialog buttons (sprite "button_yes", "button_no",
// "button_ok") with its caption in dark text on the face.
Button& MakeDialogButton(GameObject& parent, std::string name, Vec2 position, const std::string& sprite,
                         const std::string& captionKey);
