#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "tests/support/GameRun.h"

// Each test is a run of its own: a fresh engine (so the settings, the
// managers, the localization table and the logs start from nothing) over a
// fresh persistent data folder, with the device language fixed.
class ContentTest : public ::testing::Test, protected GameRun {
protected:
    Scene* scene = nullptr;

    ContentTest() { Restart(); }

    // The next run: a new engine with new managers over the same data folder.
    void Restart() { scene = &StartEngine(23).ActiveScene(); }

    bool SettingFileExists() const { return std::filesystem::exists(dataFolder / "setting"); }
};
