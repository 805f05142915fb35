#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/time/Clock.h"

class Scene;
class GameObject;

// A command line of the script that cannot be carried out.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Drives a headless scene from a line-based script: one command per line,
// one JSON line of output per command. Facilities that live outside the
// core (audio log, screenshots) add their own commands.
class ScriptRunner {
public:
    // Receives the words after the command; returns what to print besides
    // "ok" and the command, or throws ScriptError.
    using Command = std::function<nlohmann::json(const std::vector<std::string>& arguments)>;

    // The most one `wait` or `frames` may ask for: a game day.
    static constexpr double maxWaitSeconds = 86400;
    static constexpr double maxFrames = maxWaitSeconds / Clock::DefaultStep;

    explicit ScriptRunner(Scene& scene, double step = Clock::DefaultStep);

    void AddCommand(const std::string& name, Command command);
    // Runs after every frame the runner steps (a window draws and shows it
    // there); what it throws fails the command that stepped the frame.
    void SetFrameHook(std::function<void()> hook) { frameHook = std::move(hook); }
    // Frames a drag takes from its press to its release, one move a frame.
    static constexpr int dragFrames = 12;
    // 0 when every line ran (or `quit` was reached), 1 at the first bad line
    // (a command that fails, or a line that is not valid UTF-8) or when the
    // script cannot be read.
    int Run(std::istream& script, std::ostream& out);

private:
    Scene& scene;
    double step;
    std::map<std::string, Command> commands;
    std::function<void()> frameHook;
    // The frames stepped since `frame-times` last answered: how many, and
    // the longest in wall time and in this thread's CPU time (the hook's
    // drawing included).
    long framesTimed = 0;
    double longestFrameWall = 0;
    double longestFrameCpu = 0;

    void AddBuiltInCommands();
    // Presses and releases at a screen point (y down from the top left).
    nlohmann::json Tap(Vec2 position);
    // Presses at `from`, moves to `to` over dragFrames frames, releases there.
    nlohmann::json Drag(Vec2 from, Vec2 to);
    // Frames run only until the game quits.
    void Frame(double seconds);
    void Step(double seconds);
    void Advance(double seconds);
};
