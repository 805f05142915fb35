#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "scene/SceneKit.h"
#include "tests/support/GameRun.h"

// Each test a run of its own: a fresh engine over an empty data folder and
// the shipped resources, the device set to Korean, a scene with an event
// system and a canvas. Taps go through the pointer path as a finger's would.
class DialogTest : public ::testing::Test, protected GameRun {
protected:
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;

    // In the constructor, so fixtures can place their templates as members.
    DialogTest() { StartSession(); }

    // The next run of the game: a new engine, with new managers, over the same data folder.
    void StartSession() {
        scene = &StartEngine(23).ActiveScene();
        Log::SetEcho(false);
        EventSystem::Install(*scene);
        canvas = &MakeCanvas(*scene);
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
