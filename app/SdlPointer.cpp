/*
 * Turns SDL mouse and finger events into pointer events, both through the renderer's mapping from
 * window to screen. The caller owns the held flag and must pass the same one each time, as it
 * links a press to the moves after it.
 */
#include "app/SdlPointer.h"

#include "engine/render/CanvasRenderer.h"

namespace SdlPointer {
std::optional<Input::PointerEvent> FromMouse(const SDL_Event& event, const CanvasRenderer& renderer, bool& held) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Set only after the filter above, so other buttons and touch copies leave a drag as
            // it was.
            held = down;
            return Input::PointerEvent{down ? Input::PointerEvent::Kind::Down : Input::PointerEvent::Kind::Up,
                                       renderer.WindowToScreen(event.button.x, event.button.y)};
        }
        case SDL_MOUSEMOTION:
            if (!held || event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return Input::PointerEvent{Input::PointerEvent::Kind::Move,
                                       renderer.WindowToScreen(event.motion.x, event.motion.y)};
        default: return std::nullopt;
    }
}

Input::PointerEvent FromFinger(const SDL_Event& event, const CanvasRenderer& renderer) {
    int width = 0, height = 0;
    SDL_GetWindowSize(renderer.Window(), &width, &height);
    // SDL gives finger positions as fractions of the window: x 0.25 in a window 1280 wide becomes
    // 320.
    const Vec2 at =
        renderer.WindowToScreen(static_cast<int>(event.tfinger.x * width), static_cast<int>(event.tfinger.y * height));
    // Whatever is not a press or release becomes a move, so only finger events may be passed in.
    const auto kind = event.type == SDL_FINGERDOWN ? Input::PointerEvent::Kind::Down
                      : event.type == SDL_FINGERUP ? Input::PointerEvent::Kind::Up
                                                   : Input::PointerEvent::Kind::Move;
    return {kind, at};
}
}  // namespace SdlPointer
