#pragma once
#include "engine/core/Math.h"

// The canvas every object is laid out on: 1920x1080 units, scaled to the
// window by the renderer. Positions in the scene are y-up with the origin
// at the canvas's bottom left, as the game's numbers are (a dip to -30 goes
// down). The screen (drawing, pointer input, screenshots, tap-at) is y-down
// with the origin at the top left. These are the only crossings between the two.
inline constexpr Vec2 canvasSize{1920, 1080};

inline constexpr Vec2 ScreenToCanvas(Vec2 screen) { return {screen.x, canvasSize.y - screen.y}; }
inline constexpr Vec2 CanvasToScreen(Vec2 canvas) { return {canvas.x, canvasSize.y - canvas.y}; }
// Canvas units to screen units, as a matrix for drawing.
inline constexpr Affine canvasToScreen{1, 0, 0, -1, 0, canvasSize.y};
