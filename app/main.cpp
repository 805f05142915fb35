#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/FrameRateReport.h"
#include "app/FrameReport.h"
#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "app/MissionReport.h"
#include "app/StartupReport.h"
#include "app/WindowAutoplay.h"
#include "app/WindowSession.h"
#include "content/GameIdentity.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolderLock.h"
#include "engine/time/Random.h"
#include "scene/GameScene.h"
#include "scene/MissionStage.h"

namespace {
constexpr const char* NoWindow = "pimo: no window could be opened (see the log above); try --headless\n";

// The resources folder: as given, else in the working directory, else the
// nearest beside the executable or one of the folders above it (a build
// folder inside the source tree), else the installed place above it
// (PREFIX/bin/pimo reads PREFIX/share/pimo/resources).
std::filesystem::path FindResources(const CommandLine& line) {
    if (line.resources) return *line.resources;
    std::error_code error;
    if (std::filesystem::is_directory("resources", error)) return "resources";
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "resources";
    for (auto folder = executable.parent_path(); folder.has_relative_path(); folder = folder.parent_path())
        for (const auto& candidate : {folder / "resources", folder / "share" / "pimo" / "resources"})
            if (std::filesystem::is_directory(candidate, error)) return candidate;
    return "resources";
}

// Plays the game, headless or watched in a window, and prints one summary
// line; a stuck game fails.
int RunAutoplay(Engine& engine, const CommandLine& line) {
    AutoPlayer::Settings settings;
    if (line.missions) settings.missions = *line.missions;
    settings.count = line.count ? *line.count : static_cast<int>(settings.missions.size());
    settings.seed = line.seed;
    settings.randomTaps = line.randomTaps;
    if (line.shots) {
        std::error_code error;
        std::filesystem::create_directories(*line.shots, error);
        if (!std::filesystem::is_directory(*line.shots, error)) {
            std::fprintf(stderr, "pimo: cannot make the screenshot folder \"%s\"\n", line.shots->c_str());
            return 2;
        }
        settings.shots = *line.shots;
    }
    HeadlessSession session(engine);
    std::optional<WindowAutoplay> window;
    if (!line.headless) {
        window.emplace(engine.ActiveScene(), session.Runner());
        if (!window->Open()) {
            std::fputs(NoWindow, stderr);
            return 1;
        }
        session.SetScreenshotRenderer(&window->Renderer());
    }
    AutoPlayer player(engine.ActiveScene(), session.Runner(), settings);
    try {
        AutoPlayer::Summary summary =
            player.Play([](const std::string& progress) { std::fprintf(stderr, "autoplay: %s\n", progress.c_str()); });
        std::printf("%s\n", summary.Line().c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pimo: autoplay failed: %s\n", error.what());
        return 1;
    }
}
}  // namespace

int main(int argc, char** argv) {
    // Pictures come and go in blocks of megabytes (decoded, uploaded,
    // dropped). Left to itself the allocator soon serves such blocks from
    // its heap, whose freed middle it keeps; mapped apart, each goes back to
    // the system when freed. Fixing that threshold also fixes the trim
    // threshold at its small default, which returned the heap's top after
    // every frame only to fault it back in the next: the top keeps a few
    // megabytes. SDL's software renderer takes a scratch picture of up to a
    // few megabytes for every blended textured triangle (the fireworks'
    // sparks, many a frame): below the threshold those come from the heap
    // and reuse its pages instead of being mapped and faulted in anew; a
    // screen's backgrounds and atlases are larger and still go back whole.
#ifdef M_MMAP_THRESHOLD
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
    Application::SetIdentifier(GameIdentifier);
    CommandLine line;
    try {
        line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "pimo: %s\n%s", error.what(), CommandLine::Usage());
        return 2;
    }
    if (line.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }

    // Running on without the texts or without the script would look like success.
    const std::filesystem::path resources = FindResources(line);
    std::error_code error;
    if (!std::filesystem::is_directory(resources, error)) {
        std::fprintf(stderr, "pimo: the resources folder \"%s\" does not exist\n", resources.c_str());
        return 2;
    }
    if (line.script && *line.script != "-" && !std::filesystem::is_regular_file(*line.script, error)) {
        std::fprintf(stderr, "pimo: cannot read script \"%s\": not a file\n", line.script->c_str());
        return 2;
    }

    if (line.backendConfig && !std::filesystem::is_regular_file(*line.backendConfig, error)) {
        std::fprintf(stderr, "pimo: cannot read the backend configuration \"%s\": not a file\n",
                     line.backendConfig->c_str());
        return 2;
    }

    // The one run of this process: every setting below belongs to it.
    Engine engine;
    Application::SetHeadless(line.headless);
    if (line.backendConfig) Application::SetBackendConfigPath(*line.backendConfig);
    if (line.dataDir) Application::SetPersistentDataPath(*line.dataDir);
    if (line.language) Application::SetLanguageOverride(*line.language);
    if (line.seed) Random::Seed(*line.seed);
    Resources::SetRoot(resources);
    // A second game on the same data folder says so at once, and saves nothing.
    DataFolderLock::MaySave(Application::PersistentDataPath());

    if (line.mission)
        BuildMissionStage(engine.ActiveScene(), *line.mission);
    else
        BuildGameScene(engine.ActiveScene());
    if (line.startupReport)
        engine.ActiveScene().Build(
            [&] { engine.ActiveScene().CreateObject("StartupReport").AddComponent<StartupReport>(); });
    if (line.frameRateReport)
        engine.ActiveScene().Build(
            [&] { engine.ActiveScene().CreateObject("FrameRateReport").AddComponent<FrameRateReport>(); });
    if (line.frameReport)
        engine.ActiveScene().Build(
            [&] { engine.ActiveScene().CreateObject("FrameReport").AddComponent<FrameReport>(); });
    if (line.missionReport)
        engine.ActiveScene().Build(
            [&] { engine.ActiveScene().CreateObject("MissionReport").AddComponent<MissionReport>(); });

    if (line.autoplay) return RunAutoplay(engine, line);
    if (!line.headless) {
        WindowSession window(engine);
        if (!window.Open()) {
            std::fputs(NoWindow, stderr);
            return 1;
        }
        if (auto* report = engine.ActiveScene().FindObjectOfType<FrameRateReport>())
            report->framesShown = [&window] { return window.FramesShown(); };
        if (auto* report = engine.ActiveScene().FindObjectOfType<StartupReport>())
            report->firstFrameShown = [&window] { return window.FirstFrameShownAt(); };
        return window.Run();
    }
    std::ifstream file;
    std::istream* script = &std::cin;
    if (*line.script != "-") {
        file.open(*line.script);
        if (!file) {
            std::fprintf(stderr, "pimo: cannot read script \"%s\"\n", line.script->c_str());
            return 2;
        }
        script = &file;
    }
    RegisterGameCommands();
    HeadlessSession session(engine);
    return session.Run(*script, std::cout);
}
