#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/HeadlessSession.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "scene/GameScene.h"
#include "tests/support/ScriptFixture.h"

// The whole game from its first frame, headless on the fixed clock, in an
// engine and data folder of its own, played through the script commands.
class LobbyTest : public ::testing::Test {
protected:
    std::filesystem::path dataFolder;
    std::optional<Engine> engine;
    std::optional<HeadlessSession> session;
    std::optional<ScriptFixture> play;

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-lobby-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());
    }

    void TearDown() override {
        play.reset();
        session.reset();
        engine.reset();
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    void Launch(int language = 10) {
        engine.emplace();
        Log::SetEcho(false);
        Application::SetHeadless(true);
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(language);
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        BuildGameScene(GameScene());
        session.emplace(*engine);
        play.emplace(session->Runner());
    }

    Scene& GameScene() { return engine->ActiveScene(); }
    double Now() { return GameScene().clock.Time(); }

    // Frame by frame until `done` holds, at most `seconds` of game time.
    template <class Done>
    bool FramesUntil(Done done, double seconds) {
        for (double until = Now() + seconds; !done() && Now() < until;) GameScene().Frame(Clock::DefaultStep);
        return done();
    }

    // Past the splash and the intro, until the lobby's controls have faded in.
    void ToLobby() {
        ASSERT_TRUE(FramesUntil([&] { return State("Group_Missions")["alpha"] == 1.0; }, 30));
    }

    nlohmann::json State(const std::string& name) { return play->Run("state " + name); }

    // The text the message box shows, or "" while it is hidden.
    std::string Question() {
        nlohmann::json box = State("MessageBox");
        if (box["alpha"] == 0.0) return "";
        return State("Text_Message")["text"];
    }

    // Every one-shot, play and stop the mixer was asked for, in order.
    static std::vector<AudioLog::Entry> Sounds(AudioLog::Event event) {
        std::vector<AudioLog::Entry> found;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == event) found.push_back(entry);
        return found;
    }
};
