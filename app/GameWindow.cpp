/*
 * Fixes the window's title and its size of 1280 by 720.
 */
#include "app/GameWindow.h"

#include "engine/render/CanvasRenderer.h"

std::unique_ptr<CanvasRenderer> OpenGameWindow() { return CanvasRenderer::OpenWindow("PimoLetters", 1280, 720); }
