#pragma once
#include "engine/core/Scene.h"

// The demo's tap counter as a template: a yellow button whose label counts
// its taps in the current language. Placed with Scene::Instantiate; the
// root takes its place in the parent afterwards.
ObjectTemplate DemoCounterButton();
