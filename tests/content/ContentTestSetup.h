#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

// A fresh persistent data folder and a fresh scene for each test, with the
// device language fixed, so the process-wide settings and managers start
// from nothing whatever ran before.
class ContentTest : public ::testing::Test {
protected:
    std::filesystem::path dataFolder;
    std::optional<Scene> scene{std::in_place};

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-content-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(23);
        Resources::SetRoot(SourceResources());
        AudioMixer::Instance().log.Clear();
        Log::Clear();
    }

    void TearDown() override {
        Application::SetPersistentDataPath("");
        Application::SetLanguageOverride(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    // The next run: a new scene with new managers over the same data folder.
    void Restart() {
        scene.reset();
        scene.emplace();
    }

    static std::filesystem::path SourceResources() { return std::filesystem::path(PIMO_SOURCE_DIR) / "resources"; }

    bool SettingFileExists() const { return std::filesystem::exists(dataFolder / "setting"); }
};

// Runs `body` in a process of its own, for what only a new run shows (the
// first read of a setting in a run, a table not loaded yet). The child runs
// the test again from its start, so put every step of the run in `body`.
inline void ExpectInNewProcess(const std::function<bool()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(body() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}
