#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneKit.h"

// A fresh scene with an event system and a canvas over the shipped
// resources, an empty data folder and a clean audio log; taps go through
// the pointer path as a finger's would.
class DialogTest : public ::testing::Test {
protected:
    std::filesystem::path dataFolder;
    std::optional<Scene> scene;
    GameObject* canvas = nullptr;

    // In the constructor, so fixtures can place their templates as members.
    DialogTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-dialogs-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(23);
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Log::SetEcho(false);
        StartSession();
    }

    void TearDown() override {
        scene.reset();
        Application::SetPersistentDataPath("");
        Application::SetLanguageOverride(std::nullopt);
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    // A new session over the same data folder.
    void StartSession() {
        scene.reset();
        scene.emplace();
        EventSystem::Install(*scene);
        canvas = &MakeCanvas(*scene);
        AudioMixer::Instance().log.Clear();
        Log::Clear();
    }

    GameObject& Place(const ObjectTemplate& objectTemplate) { return scene->Instantiate(objectTemplate, canvas); }

    GameObject& Named(const std::string& path) {
        GameObject* found = scene->Find(path);
        if (!found) throw std::runtime_error("no active object " + path);
        return *found;
    }

    // A press and release at the object's centre; whatever lies on top there gets it.
    void Tap(const GameObject& object) { TapAt(CanvasToScreen(object.Transform().WorldCenter())); }
    void Tap(const std::string& path) { Tap(Named(path)); }
    void TapAt(Vec2 screen) {
        scene->input.QueuePointer({Input::PointerEvent::Kind::Down, screen});
        scene->Frame(Clock::DefaultStep);
        scene->input.QueuePointer({Input::PointerEvent::Kind::Up, screen});
        scene->Frame(Clock::DefaultStep);
    }

    // How often the button click has sounded since the log was cleared.
    static int Clicks() {
        int clicks = 0;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == AudioLog::Event::OneShot && entry.clip == "Audio_FX/sfx_click") ++clicks;
        return clicks;
    }
};
