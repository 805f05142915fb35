// The CPU time of a frame (update and draw, offscreen software renderer,
// 1920x1080) in the lobby and in each mission, each beside a bare SDL program drawing
// what that very frame drew: the draw list is taken from the engine at run
// time, so the baseline follows the scene. One line per scene and moment;
// every figure is the median of --runs runs (3 unless told). Then the frame
// floor of each: the engine's frame against the time it takes this machine
// to move the pixels that frame covers once (4 bytes each, at the memory
// bandwidth measured in the same run), which no drawing can beat; a frame
// that draws too much detail, too often or with the wrong blend shows here.
//   bench_scenes [--runs N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameCommands.h"
#include "bench/FigureLine.h"
#include "bench/FrameMeter.h"
#include "bench/MemoryBandwidth.h"
#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/time/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "flow/Button_MissionSelect.h"
#include "flow/Mission.h"
#include "flow/TouchImage.h"
#include "scene/GameScene.h"

namespace {
using nlohmann::json;
constexpr double step = Clock::DefaultStep;
constexpr double goal = 1.3;
// Over the floor: a screen at rest, and one with jumps, flights or fireworks.
constexpr double floorGoalAtRest = 3, floorGoalMoving = 6;
const char* const missionNames[] = {"match", "hard-words", "numbers", "easy-words"};

// Every moment's per-run totals, by figure name, in the order first seen.
struct Results {
    std::vector<std::string> order;
    std::map<std::string, std::vector<FrameMeter::Totals>> runs;

    void Add(const std::string& name, const FrameMeter::Totals& totals) {
        if (!runs.contains(name)) order.push_back(name);
        runs[name].push_back(totals);
    }
};

// One engine and scene per measured play, as the game has one per process.
class Play {
public:
    explicit Play(std::uint64_t seed) {
        Application::SetHeadless(true);
        Application::SetPersistentDataPath(data.string());
        Resources::SetRoot(PIMO_SOURCE_DIR "/resources");
        Log::SetEcho(false);
        Random::Seed(seed);
    }
    ~Play() {
        std::error_code error;
        std::filesystem::remove_all(data, error);
    }
    Scene& TheScene() { return scene; }

    json Command(const std::string& line) {
        std::istringstream in(line + "\n");
        std::ostringstream out;
        runner->Run(in, out);
        return json::parse(out.str().substr(0, out.str().find('\n')), nullptr, false);
    }
    void StartRunner() { runner = std::make_unique<ScriptRunner>(scene); }

    // Frames untimed until `done`, at most `seconds` of game time; false if it never came.
    template <class Done>
    bool Until(Done done, double seconds) {
        for (double waited = 0; waited < seconds; waited += step) {
            if (done()) return true;
            scene.Frame(step);
        }
        return done();
    }

private:
    std::filesystem::path data = MakeDataFolder();
    Engine engine;
    Scene& scene = engine.ActiveScene();
    std::unique_ptr<ScriptRunner> runner;

    static std::filesystem::path MakeDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-bench-XXXXXX").string();
        return mkdtemp(pattern.data());
    }
};

bool Accepting(Scene& scene) {
    json quiz = DescribeQuiz(scene);
    return quiz.value("accepting", false) && !quiz.value("current", std::string()).empty();
}
bool Ended(Scene& scene) { return DescribeQuiz(scene).value("ended", false); }

// Taps the block showing the letter to tap now.
bool TapRightBlock(Play& play) {
    json quiz = DescribeQuiz(play.TheScene());
    for (const json& block : quiz["blocks"])
        if (block["letter"] == quiz["current"])
            return play.Command("tap " + block["path"].get<std::string>()).value("ok", false);
    return false;
}

bool Flying(Play& play) { return !play.Command("state MovingAnswer").value("text", std::string()).empty(); }

// The lobby's button of a mission, once it has faded in and takes taps.
Button_MissionSelect* ReadyButton(Scene& scene, int number) {
    if (scene.FindObjectOfType<Mission>()) return nullptr;
    for (Button_MissionSelect* button : scene.FindObjectsOfType<Button_MissionSelect>())
        if (button->missionNumber == number && CanvasGroup::EffectiveAlpha(button->Owner()) > 0.99f &&
            CanvasGroup::Inherited(button->Owner()).interactable)
            return button;
    return nullptr;
}

bool TouchImagesShown(Scene& scene) {
    for (TouchImage* touch : scene.FindObjectsOfType<TouchImage>())
        if (auto* image = touch->Owner().GetComponent<Image>(); image && image->IsEnabled() && image->raycastTarget)
            return true;
    return false;
}

// The whole game from its splash: the lobby once it takes taps, then the
// mission from its button: the question waiting for a tap, the jump onto the
// right block, the letter's flight to its blank, and the won screen with its
// fireworks. Each mission gets a run of the game of its own.
void MeasureMission(int number, int run, Results& results) {
    Play play(20261223 + run * 10 + number);
    Scene& scene = play.TheScene();
    BuildGameScene(scene);
    play.StartRunner();
    FrameMeter meter(scene);
    const std::string name = std::string("frame ") + missionNames[number];
    auto failed = [&](const char* what) { std::fprintf(stderr, "%s: %s\n", name.c_str(), what); };
    if (!meter.Ready()) return failed("no offscreen canvas");
    if (!play.Until([&] { return ReadyButton(scene, number) != nullptr; }, 60)) return failed("the lobby never came");
    meter.Settle();
    if (number == 0) results.Add("frame lobby", meter.Measure(120, step));
    Button_MissionSelect* button = ReadyButton(scene, number);
    if (!button || !play.Command("tap " + button->Owner().Path()).value("ok", false))
        return failed("the mission button took no tap");
    if (!play.Until([&] { return Accepting(scene); }, 60)) return failed("the first question never took taps");
    meter.Settle();
    results.Add(name + " question", meter.Measure(120, step));
    if (!TapRightBlock(play)) return failed("no block to tap");
    results.Add(name + " jump", meter.Measure(120, step, [&] { return Flying(play); }));
    results.Add(name + " flight", meter.Measure(240, step, [&] { return !Flying(play); }));
    for (int taps = 0; taps < 200 && !Ended(scene); ++taps) {
        if (!play.Until([&] { return Accepting(scene) || Ended(scene); }, 30)) break;
        if (!Ended(scene) && !TapRightBlock(play)) break;
    }
    if (!Ended(scene)) return failed("the quiz never ended");
    if (!play.Until([&] { return TouchImagesShown(scene); }, 30)) return failed("the won screen never came");
    play.Until([] { return false; }, 1.0);  // the cheer and the first fireworks under way
    results.Add(name + " won", meter.Measure(120, step));
}

int RunsFrom(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") return std::max(1, std::atoi(argv[i + 1]));
    return 3;
}
}  // namespace

int main(int argc, char** argv) {
    const int runs = RunsFrom(argc, argv);
    RegisterGameCommands();
    Results results;
    for (int run = 0; run < runs; ++run)
        for (int number = 0; number < 4; ++number) {
            std::fprintf(stderr, "bench_scenes: run %d of %d, mission %s\n", run + 1, runs, missionNames[number]);
            MeasureMission(number, run, results);
        }
    const double bandwidth = MemoryBandwidth();
    int missed = 0;
    for (const std::string& name : results.order) {
        std::vector<double> engineMs, bareMs;
        for (const FrameMeter::Totals& totals : results.runs[name]) {
            engineMs.push_back(totals.EngineMs());
            bareMs.push_back(totals.BareMs());
        }
        FigureLine line{name, Median(engineMs), "ms CPU", Median(bareMs), "ms CPU", goal};
        std::printf("%s\n", line.Text().c_str());
        missed += !line.Met();
    }
    for (const std::string& name : results.order) {
        std::vector<double> engineMs, covered;
        for (const FrameMeter::Totals& totals : results.runs[name]) {
            engineMs.push_back(totals.EngineMs());
            covered.push_back(totals.CoveredPerFrame());
        }
        const double pixels = Median(covered);
        const double floorMs = pixels * 4 / bandwidth * 1000;
        const bool moving = name.ends_with(" jump") || name.ends_with(" flight") || name.ends_with(" won");
        char unit[160];
        std::snprintf(unit, sizeof unit, "ms (%.2g Mpx covered, moved once at %.3g GB/s)", pixels / 1e6,
                      bandwidth / 1e9);
        FigureLine line{"frame floor " + name.substr(std::string("frame ").size()),
                        Median(engineMs),
                        "ms CPU",
                        floorMs,
                        unit,
                        moving ? floorGoalMoving : floorGoalAtRest};
        std::printf("%s\n", line.Text().c_str());
        missed += !line.Met();
    }
    return missed ? 1 : 0;
}
