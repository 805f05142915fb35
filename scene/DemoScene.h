#pragma once

class Scene;

// A small scene that exercises the engine until the game's own scene is
// built: a tappable button with a counter, and a see-through overlay.
void BuildDemoScene(Scene& scene);
