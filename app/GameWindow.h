#pragma once
#include <memory>

class CanvasRenderer;

// The game's desktop window, the same for play and for the watched autoplay.
std::unique_ptr<CanvasRenderer> OpenGameWindow();
