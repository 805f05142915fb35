#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

// Each test is a run of its own: a fresh engine (so the settings, the
// managers, the localization table and the logs start from nothing) over a
// fresh persistent data folder, with the device language fixed.
class ContentTest : public ::testing::Test {
protected:
    std::filesystem::path dataFolder = MakeDataFolder();
    std::optional<Engine> engine;
    Scene* scene = nullptr;

    ContentTest() { StartRun(); }

    ~ContentTest() override {
        engine.reset();
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    // The next run: a new engine with new managers over the same data folder.
    void Restart() {
        engine.reset();
        StartRun();
    }

    static std::filesystem::path SourceResources() { return std::filesystem::path(PIMO_SOURCE_DIR) / "resources"; }

    bool SettingFileExists() const { return std::filesystem::exists(dataFolder / "setting"); }

private:
    static std::filesystem::path MakeDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-content-XXXXXX").string();
        return mkdtemp(pattern.data());
    }

    void StartRun() {
        engine.emplace();
        scene = &engine->ActiveScene();
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(23);
        Resources::SetRoot(SourceResources());
    }
};
