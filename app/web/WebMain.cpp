// The pimo module of the web page (web/page.js loads it). It takes the
// desktop's command line (the page builds it from its address); the game,
// its scene and its automation are the same, only the loop is the
// browser's: one frame per animation frame, never blocking.
#include <emscripten.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "app/web/WebSession.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "scene/GameScene.h"
#include "scene/MissionStage.h"

namespace {
// The one run of the page: it lives until the page goes.
Engine* engine = nullptr;
WebSession* session = nullptr;
std::string lastAnswer;

// clang-format off
EM_JS(void, TellPage, (const char* what), {
    if (Module.pimoEvent) Module.pimoEvent(UTF8ToString(what));
});
// clang-format on

void Frame() {
    static bool lobbyAnnounced = false;
    if (session->Step()) {
        // The page fetches the missions' files now; taps wait until they are in.
        if (!lobbyAnnounced && session->LobbyTakesTaps()) {
            lobbyAnnounced = true;
            session->HoldInput(true);
            TellPage("lobby");
        }
        return;
    }
    emscripten_cancel_main_loop();
    engine->ActiveScene().NotifyQuit();
    TellPage("quit");
}
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pimo_back() {
    if (session) session->QueueBackKey();
}
EMSCRIPTEN_KEEPALIVE void pimo_set_paused(int paused) {
    if (session) session->SetPagePaused(paused != 0);
}
EMSCRIPTEN_KEEPALIVE void pimo_hold_input(int hold) {
    if (session) session->HoldInput(hold != 0);
}
EMSCRIPTEN_KEEPALIVE int pimo_lobby_takes_taps() { return session && session->LobbyTakesTaps(); }
// The answer stays valid until the next command.
EMSCRIPTEN_KEEPALIVE const char* pimo_command(const char* line) {
    lastAnswer = session ? session->Command(line) : R"({"ok": false, "error": "the game is not running"})";
    return lastAnswer.c_str();
}
}

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::fprintf(stderr, "pimo: %s\n", error.what());
        TellPage("bad-arguments");
        return 2;
    }
    engine = new Engine;
    if (line.backendConfig) Application::SetBackendConfigPath(*line.backendConfig);
    if (line.dataDir) Application::SetPersistentDataPath(*line.dataDir);
    if (line.language) Application::SetLanguageOverride(*line.language);
    if (line.seed) Random::Seed(*line.seed);
    Resources::SetRoot(line.resources ? *line.resources : "/resources");
    if (line.mission)
        BuildMissionStage(engine->ActiveScene(), *line.mission);
    else
        BuildGameScene(engine->ActiveScene());
    RegisterGameCommands();
    session = new WebSession(*engine);
    if (!session->Open()) {
        std::fputs("pimo: no canvas could be had (see the log above)\n", stderr);
        TellPage("no-canvas");
        return 1;
    }
    emscripten_set_main_loop(Frame, 0, false);
    TellPage("running");
    return 0;
}
