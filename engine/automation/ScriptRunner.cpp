/*
 * Reads a script line by line, looks up the first word in a command map and hands the rest to that
 * command, then writes its JSON result with the line number and scene time. Commands that let time
 * pass queue input where needed and go through Frame or Advance to Step, which runs the scene, the
 * frame hook and the timing. Commands that just look, such as state or counts, step no frame.
 * Errors travel as exceptions up to Run, which reports the first one and ends the run.
 */
#include "engine/automation/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/automation/ScriptCommands.h"
#include "engine/core/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/Utf8.h"
#include "engine/compat/FloatFromChars.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
using nlohmann::json;

// Runs of spaces and tabs collapse, so a name rebuilt by JoinedName has single spaces between its
// words.
std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> result;
    for (std::string word; words >> word;) result.push_back(word);
    return result;
}

// "nan" and "inf" parse as numbers but mean nothing to any command.
double ParseNumber(const std::string& text, const char* what) {
    double value = 0;
    auto [end, error] = compat::FromChars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up: "5x" stops at the x and is rejected, rather than read as 5.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throw ScriptError(std::string(what) + " must be a finite number, not \"" + text + "\"");
    return value;
}

double ParseBounded(const std::string& text, const char* what, double most) {
    double value = ParseNumber(text, what);
    if (value < 0) throw ScriptError(std::string(what) + " must not be negative");
    if (value > most)
        throw ScriptError(std::string(what) + " must be at most " + std::to_string(static_cast<long long>(most)));
    return value;
}

// Far beyond any screen, and still a float.
float ParseCoordinate(const std::string& text, const char* what) {
    double value = ParseNumber(text, what);
    if (std::fabs(value) > 1e6) throw ScriptError(std::string(what) + " must lie within -1000000 to 1000000");
    return static_cast<float>(value);
}

// Invalid UTF-8 from outside shows as U+FFFD rather than stopping the output.
std::string Dumped(const json& line) { return line.dump(-1, ' ', false, json::error_handler_t::replace); }

void ExpectArguments(const std::vector<std::string>& arguments, std::size_t count, const char* usage) {
    if (arguments.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

// Everything after the command word: object names may hold spaces.
std::string JoinedName(const std::vector<std::string>& arguments, const char* usage) {
    if (arguments.empty()) throw ScriptError(std::string("usage: ") + usage);
    std::string name = arguments.front();
    for (std::size_t i = 1; i < arguments.size(); ++i) name += " " + arguments[i];
    return name;
}

json Pair(Vec2 v) { return json::array({v.x, v.y}); }

// This thread's CPU time: on a busy machine a frame's wall time also
// counts the time other processes had the core.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Named before the press: it may destroy what it hits (a dropdown's list closes on a choice).
json HitPath(Scene& scene, Vec2 position) {
    GameObject* hit = EventSystem::RaycastTop(scene, ScreenToCanvas(position));
    // A null hit tells the script that the press met nothing.
    return hit ? json(hit->Path()) : json(nullptr);
}

// Every object of the tree under `object`, inactive ones too, and their components.
void CountTree(const GameObject& object, std::size_t& objects, std::size_t& components) {
    ++objects;
    components += object.Components().size();
    for (GameObject* child : object.Children()) CountTree(*child, objects, components);
}
}  // namespace

ScriptRunner::ScriptRunner(Scene& scene, double step) : scene(scene), step(step) {
    AddBuiltInCommands();
    // AddCommand overwrites by name, so a registered command with a built-in's name takes its
    // place.
    ScriptCommands::AddTo(*this, scene);
}

void ScriptRunner::AddCommand(const std::string& name, Command command) { commands[name] = std::move(command); }

json ScriptRunner::Tap(Vec2 position) {
    json hitPath = HitPath(scene, position);
    // Press and release are each followed by a frame of their own, so the scene runs once with the
    // pointer down before it sees the release.
    scene.input.QueuePointer({Input::PointerEvent::Kind::Down, position});
    Frame(step);
    scene.input.QueuePointer({Input::PointerEvent::Kind::Up, position});
    Frame(step);
    return {{"at", Pair(position)}, {"hit", hitPath}};
}

json ScriptRunner::Drag(Vec2 from, Vec2 to) {
    json hitPath = HitPath(scene, from);
    scene.input.QueuePointer({Input::PointerEvent::Kind::Down, from});
    Frame(step);
    // With 12 frames, a drag from (0,0) to (120,0) moves to x = 10, 20 and so on up to 120, so the
    // last move is already at the end point. Press and release add one frame each, 14 in all.
    for (int i = 1; i <= dragFrames; ++i) {
        scene.input.QueuePointer(
            {Input::PointerEvent::Kind::Move, from + (to - from) * (static_cast<float>(i) / dragFrames)});
        Frame(step);
    }
    scene.input.QueuePointer({Input::PointerEvent::Kind::Up, to});
    Frame(step);
    return {{"from", Pair(from)}, {"to", Pair(to)}, {"hit", hitPath}};
}

void ScriptRunner::Frame(double seconds) {
    // Once quit is requested, the remaining frames of a tap, drag or count are skipped, though the
    // command still returns its result.
    if (!Application::QuitRequested()) Step(seconds);
}

void ScriptRunner::Step(double seconds) {
    const auto began = std::chrono::steady_clock::now();
    const double cpuBegan = ThreadCpuSeconds();
    scene.Frame(seconds);
    // The hook runs inside the timed span; if it throws, this frame is not counted.
    if (frameHook) frameHook();
    ++framesTimed;
    longestFrameWall =
        std::max(longestFrameWall, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    longestFrameCpu = std::max(longestFrameCpu, ThreadCpuSeconds() - cpuBegan);
}

void ScriptRunner::Advance(double seconds) {
    // The last step is cut to what is left: with a step of 0.25, a wait of 0.6 runs 0.25, 0.25 and
    // 0.1. The 1e-9 margin keeps rounding leftovers from costing an extra tiny frame. Quit is
    // checked before each step.
    for (double left = seconds; left > 1e-9 && !Application::QuitRequested(); left -= step)
        Step(left < step ? left : step);
}

void ScriptRunner::AddBuiltInCommands() {
    AddCommand("wait", [this](const auto& arguments) {
        ExpectArguments(arguments, 1, "wait SECONDS");
        Advance(ParseBounded(arguments[0], "SECONDS", maxWaitSeconds));
        return json::object();
    });
    AddCommand("frames", [this](const auto& arguments) {
        ExpectArguments(arguments, 1, "frames N");
        // The bound is checked before the cast to long below, and a fraction such as 2.5 is
        // refused instead of cut to 2.
        double frames = ParseBounded(arguments[0], "N", maxFrames);
        if (frames != std::floor(frames)) throw ScriptError("N must be a whole number");
        for (long i = 0; i < static_cast<long>(frames); ++i) Frame(step);
        return json::object();
    });
    AddCommand("tap", [this](const auto& arguments) {
        std::string name = JoinedName(arguments, "tap NAME");
        GameObject* target = scene.Find(name);
        if (!target) throw ScriptError("no active object named \"" + name + "\"");
        // Aims at the target's centre; `hit` names the object on top at that point, which is not
        // the target when something covers it.
        return Tap(CanvasToScreen(target->Transform().WorldCenter()));
    });
    AddCommand("tap-at", [this](const auto& arguments) {
        ExpectArguments(arguments, 2, "tap-at X Y");
        return Tap({ParseCoordinate(arguments[0], "X"), ParseCoordinate(arguments[1], "Y")});
    });
    AddCommand("drag", [this](const auto& arguments) {
        ExpectArguments(arguments, 4, "drag X1 Y1 X2 Y2");
        return Drag({ParseCoordinate(arguments[0], "X1"), ParseCoordinate(arguments[1], "Y1")},
                    {ParseCoordinate(arguments[2], "X2"), ParseCoordinate(arguments[3], "Y2")});
    });
    // For measurements: a frame that takes long in wall time is a hitch a child would see.
    AddCommand("frame-times", [this](const auto& arguments) {
        ExpectArguments(arguments, 0, "frame-times");
        // Copied before the reset, so each answer covers the frames since the one before; this
        // command steps none itself.
        json times{{"frames", framesTimed},
                   {"longest_frame_wall_seconds", longestFrameWall},
                   {"longest_frame_cpu_seconds", longestFrameCpu}};
        framesTimed = 0;
        longestFrameWall = longestFrameCpu = 0;
        return times;
    });
    AddCommand("back", [this](const auto& arguments) {
        ExpectArguments(arguments, 0, "back");
        // The key waits in the input queue until a frame runs, so one is stepped before the
        // command answers.
        scene.input.QueueBackKey();
        Frame(step);
        return json::object();
    });
    AddCommand("state", [this](const auto& arguments) {
        std::string name = JoinedName(arguments, "state NAME");
        // Unlike tap, this also finds inactive objects, so a script can check that something is
        // hidden.
        GameObject* object = scene.Find(name, true);
        if (!object) throw ScriptError("no object named \"" + name + "\"");
        json components = json::array();
        for (auto& component : object->Components()) components.push_back(TypeName(typeid(*component)));
        auto* text = object->GetComponent<Text>();
        // Any control: a button, a dropdown, whatever the game adds.
        auto* control = object->GetComponent<Selectable>();
        // An object without a Selectable depends on its canvas groups alone; one with a Selectable
        // needs both to allow it.
        bool interactable = CanvasGroup::AllowsInteraction(*object) && (!control || control->interactable);
        return json{{"name", object->name},
                    {"path", object->Path()},
                    {"active", object->ActiveInHierarchy()},
                    {"activeSelf", object->ActiveSelf()},
                    {"alpha", CanvasGroup::EffectiveAlpha(*object)},
                    {"text", text ? json(text->GetText()) : json(nullptr)},
                    {"position", Pair(CanvasToScreen(object->Transform().WorldPosition()))},
                    {"localPosition", Pair(object->Transform().localPosition)},
                    {"size", Pair(object->Transform().RectSize())},
                    {"scale", Pair(object->Transform().WorldScale())},
                    {"interactable", interactable},
                    {"components", components}};
    });
    AddCommand("find", [this](const auto& arguments) {
        ExpectArguments(arguments, 1, "find CLASS");
        json objects = json::array();
        std::function<void(GameObject&)> visit = [&](GameObject& object) {
            // An inactive object hides its whole subtree from the search, in contrast to counts,
            // which walks it too.
            if (!object.ActiveSelf()) return;
            // The class name must match exactly; a component of a derived class is not found under
            // its base's name.
            for (auto& component : object.Components())
                if (TypeName(typeid(*component)) == arguments[0]) {
                    objects.push_back(object.Path());
                    // One match is enough: an object with two components of the class is listed
                    // once.
                    break;
                }
            for (GameObject* child : object.Children()) visit(*child);
        };
        for (GameObject* root : scene.Roots()) visit(*root);
        return json{{"objects", objects}};
    });
    // What is alive now: a mission that leaves something behind shows here
    // once the game is back in the lobby.
    AddCommand("counts", [this](const auto& arguments) {
        ExpectArguments(arguments, 0, "counts");
        std::size_t objects = 0, components = 0;
        for (GameObject* root : scene.Roots()) CountTree(*root, objects, components);
        return json{{"objects", objects},
                    {"components", components},
                    {"timedCalls", scene.scheduler.PendingCount()},
                    {"tweens", scene.tweens.LiveCount()},
                    {"routines", scene.routines.RunningCount()},
                    {"voices", AudioMixer::Instance().SoundingVoices(scene.clock.Time())}};
    });
    AddCommand("log", [](const auto& arguments) {
        ExpectArguments(arguments, 0, "log");
        json lines = json::array();
        for (auto& line : Log::Lines())
            lines.push_back({{"level", line.level == Log::Level::Error ? "error" : "info"}, {"text", line.text}});
        return json{{"lines", lines}, {"dropped", Log::DroppedLines()}};
    });
    AddCommand("opened", [](const auto& arguments) {
        ExpectArguments(arguments, 0, "opened");
        return json{{"addresses", Application::OpenedURLs()}};
    });
    AddCommand("quit", [](const auto& arguments) {
        ExpectArguments(arguments, 0, "quit");
        // Run checks QuitRequested after this returns, notifies the scene and writes this
        // command's answer before the loop ends.
        Application::Quit();
        return json::object();
    });
}

int ScriptRunner::Run(std::istream& script, std::ostream& out) {
    std::string line;
    // Counts blank and comment lines too, so reported numbers match the script file.
    int number = 1;
    for (; !Application::QuitRequested() && std::getline(script, line); ++number) {
        // getline drops the newline but leaves the carriage return of a Windows line ending.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto words = SplitWords(line);
        // Skipped before the UTF-8 check, so invalid bytes in a comment do not fail the run.
        if (words.empty() || words.front().starts_with('#')) continue;
        json result;
        try {
            if (auto at = Utf8::FirstInvalid(line))
                throw ScriptError("the line is not valid UTF-8 (byte " + std::to_string(*at + 1) + ")");
            auto command = commands.find(words.front());
            if (command == commands.end()) throw ScriptError("unknown command \"" + words.front() + "\"");
            result = command->second(std::vector<std::string>(words.begin() + 1, words.end()));
        } catch (const std::exception& error) {
            // Covers more than ScriptError: a standard exception from a command, a frame or the
            // hook is reported here too, and no later line runs.
            out << Dumped({{"ok", false}, {"line", number}, {"command", words.front()}, {"error", error.what()}})
                << "\n";
            out.flush();
            return 1;
        }
        // A command returns an object, or null, which becomes one here; other JSON kinds cannot be
        // indexed by key and would throw outside the try. These keys overwrite a command's own of
        // the same name.
        result["ok"] = true;
        result["line"] = number;
        result["command"] = words.front();
        result["time"] = scene.clock.Time();
        // The game (or the script) quit: the components hear it as in a
        // window, and the run ends here.
        if (Application::QuitRequested()) {
            scene.NotifyQuit();
            result["quit"] = true;
        }
        out << Dumped(result) << "\n";
        // Flushed per command, so a program driving the script through pipes can read each answer
        // before sending the next line.
        out.flush();
    }
    // A script that stops being readable (a folder, a broken pipe) is a failure, not the end.
    if (script.bad()) {
        out << Dumped({{"ok", false}, {"line", number}, {"error", "the script could not be read"}}) << "\n";
        out.flush();
        return 1;
    }
    // Reached at the end of the script and after a quit alike.
    return 0;
}
