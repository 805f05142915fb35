#pragma once
#include <functional>
#include <string>

#include "engine/automation/ScriptRunner.h"

class Scene;

// Commands that code above the engine adds to every script run (the game's
// own reports). The application registers them once at start; each
// ScriptRunner made afterwards offers them beside its built-in commands.
// One registry per process, not per engine, on purpose: it holds which
// commands the program has, which does not change from one run to the
// next; each command works on the scene its runner is given.
class ScriptCommands {
public:
    // Makes the command for the scene a runner drives.
    using Factory = std::function<ScriptRunner::Command(Scene& scene)>;

    // A second registration of a name replaces the first.
    static void Register(const std::string& name, Factory factory);
    static void AddTo(ScriptRunner& runner, Scene& scene);
};
