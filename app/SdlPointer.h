#pragma once
#include <SDL.h>

#include <optional>

#include "engine/core/Input.h"

class CanvasRenderer;

// SDL's mouse and touch events as the scene's pointer, in screen pixels:
// the same for the desktop window and the web page.
namespace SdlPointer {
// A real mouse's left button (SDL's mouse copies of touches left out):
// presses and releases, and moves while `held`, which it keeps.
std::optional<Input::PointerEvent> FromMouse(const SDL_Event& event, const CanvasRenderer& renderer, bool& held);
// A finger's press, move or release at its place in the window.
Input::PointerEvent FromFinger(const SDL_Event& event, const CanvasRenderer& renderer);
}  // namespace SdlPointer
