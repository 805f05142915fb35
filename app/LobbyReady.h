#pragma once

class Scene;

// The lobby is up and every mission button has faded in and would take a tap.
bool LobbyTakesTaps(Scene& scene);
