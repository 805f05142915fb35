#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempFolder.h"

// A run of its own (a fresh engine: clean logs, new managers) over the
// shipped resources and an empty data folder (sound effects on, as a first
// run has them).
class FlowTest : public ::testing::Test {
protected:
    static constexpr double Step = Clock::DefaultStep;
    TempFolder folder;  // first, so it outlives the engine
    const std::filesystem::path dataFolder = folder.path;
    Engine engine;
    Scene& scene = engine.ActiveScene();

    void SetUp() override {
        Application::SetPersistentDataPath(dataFolder.string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Log::SetEcho(false);
    }

    GameObject& Object(const std::string& name, GameObject* parent = nullptr) {
        return scene.CreateObject(name, parent);
    }

    // The audio log's entries of one kind, as (time, clip) pairs.
    static std::vector<std::pair<double, std::string>> Heard(AudioLog::Event event) {
        std::vector<std::pair<double, std::string>> heard;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == event) heard.emplace_back(entry.time, entry.clip);
        return heard;
    }
};
