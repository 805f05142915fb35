#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "tests/support/TempFolder.h"

// Runs of the game one after another over one empty data folder of their
// own. Each start is a fresh engine (its settings, managers, localization
// table and logs start from nothing) over the shipped resources, with the
// device language fixed.
class GameRun {
private:
    TempFolder folder;  // first, so it outlives the engine

protected:
    const std::filesystem::path dataFolder = folder.path;
    std::optional<Engine> engine;

    // The next run: the engine before ends, a new one starts over the same data folder.
    Engine& StartEngine(std::int32_t language) {
        engine.reset();
        engine.emplace();
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(language);
        Resources::SetRoot(SourceResources());
        return *engine;
    }

    static std::filesystem::path SourceResources() { return std::filesystem::path(PIMO_SOURCE_DIR) / "resources"; }
};
