// The game's own script commands on the real scene (the lobby or a mission,
// picked by the first line): taps and short waits bring it to any state,
// and quiz, gate, opened, counts, audio-log and progress answer in JSON
// there. Commands that touch files outside the data folder or run long are
// left to the engine's own script target.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "scene/GameScene.h"
#include "scene/MissionStage.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
const std::set<std::string> allowed = {"quiz",   "gate", "opened", "counts", "audio-log", "progress", "tap",
                                       "tap-at", "back", "state",  "find",   "wait",      "frames",   "quit"};

// The script without its first line, or nothing when a line asks for what
// this target leaves out.
std::optional<std::string> Playable(std::istringstream& lines) {
    std::string script;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, amount;
        words >> command >> amount;
        if (!command.empty() && !allowed.contains(command)) return std::nullopt;
        if (command == "wait" && !(std::strtod(amount.c_str(), nullptr) <= 3)) return std::nullopt;
        if (command == "frames" && !(std::strtod(amount.c_str(), nullptr) <= 180)) return std::nullopt;
        script += line + "\n";
    }
    return script;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string stage;
    std::getline(lines, stage);
    const auto script = Playable(lines);
    if (!script) return -1;  // not kept in the corpus
    static const bool registered = (RegisterGameCommands(), true);
    (void)registered;
    EmptyFuzzFolder();
    Engine engine;  // a run of its own, as `pimo --headless` is
    Log::SetEcho(false);
    Application::SetHeadless(true);
    Application::SetPersistentDataPath(FuzzFolder().string());
    Random::Seed(1);
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    if (stage.size() == 1 && stage[0] >= '0' && stage[0] <= '3')
        BuildMissionStage(engine.ActiveScene(), stage[0] - '0');
    else
        BuildGameScene(engine.ActiveScene());
    HeadlessSession session(engine);
    std::istringstream commands(*script);
    std::ostringstream out;
    const int status = session.Run(commands, out);
    if (status != 0 && status != 1) std::abort();
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (!nlohmann::json::accept(line)) std::abort();
    return 0;
}
