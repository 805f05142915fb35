#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/HeadlessSession.h"
#include "content/BGM_Manager.h"
#include "content/LocalizationManager.h"
#include "content/SettingInfo.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "flow/Button_MissionSelect.h"
#include "flow/Mission.h"
#include "flow/Mission_Manager.h"
#include "quiz/Quiz.h"
#include "scene/GameScene.h"
#include "scene/MissionStage.h"
#include "tests/support/GameRun.h"
#include "tests/support/ScriptFixture.h"

// The whole game in a fresh engine for each test, played headless through
// the script commands: taps land where a finger would, the clock runs in
// fixed 1/60 s steps. Each run has an empty data folder of its own.
class PlayTest : public ::testing::Test, protected GameRun {
protected:
    std::optional<HeadlessSession> session;
    std::optional<ScriptFixture> play;

    // The game ends before anything a derived fixture holds (a server, say).
    void TearDown() override {
        play.reset();
        session.reset();
        engine.reset();
    }

    Scene& GameScene() { return engine->ActiveScene(); }

    // Starts the game and waits until the lobby takes taps.
    void Launch(int language = 10, bool effects = true) {
        StartGame(language, effects, [](Scene& scene) { BuildGameScene(scene); });
        WaitUntil([&] { return LobbyTakesTaps(0); }, 60, "the lobby");
    }

    // Starts the game as `pimo --mission N` does.
    void LaunchInMission(int number) {
        StartGame(10, true, [number](Scene& scene) { BuildMissionStage(scene, number); });
    }

    void StartGame(int language, bool effects, const std::function<void(Scene&)>& build) {
        play.reset();
        session.reset();
        StartEngine(language);
        Log::SetEcho(false);
        Application::SetHeadless(true);
        Random::Seed(11);
        if (!effects) SettingInfo::Instance().Save_AudioFXState(false);
        build(GameScene());
        session.emplace(*engine);
        play.emplace(session->Runner());
    }

    double Now() { return GameScene().clock.Time(); }

    // Frames until `done`, failing the test after `seconds` of game time.
    bool WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
        const double until = Now() + seconds;
        while (!done()) {
            if (Now() > until) {
                ADD_FAILURE() << what << " did not come within " << seconds << " s";
                return false;
            }
            play->Run("frames 1");
        }
        return true;
    }

    GameObject* MissionButton(int number) {
        for (auto* button : GameScene().FindObjectsOfType<Button_MissionSelect>())
            if (button->missionNumber == number) return &button->Owner();
        return nullptr;
    }

    // A press at the object's centre would reach it.
    bool Reachable(GameObject& object) {
        if (!object.ActiveInHierarchy() || !CanvasGroup::AllowsInteraction(object)) return false;
        for (GameObject* hit = EventSystem::RaycastTop(GameScene(), object.Transform().WorldCenter()); hit;
             hit = hit->Parent())
            if (hit == &object) return true;
        return false;
    }

    bool LobbyTakesTaps(int number) {
        GameObject* button = MissionButton(number);
        return button && CanvasGroup::EffectiveAlpha(*button) > 0.99f && Reachable(*button);
    }

    nlohmann::json TapAt(GameObject& object) {
        Vec2 at = CanvasToScreen(object.Transform().WorldCenter());
        return play->Run("tap-at " + std::to_string(at.x) + " " + std::to_string(at.y));
    }

    Mission_Manager& Missions() { return *GameScene().FindObjectOfType<Mission_Manager>(); }
    Quiz* CurrentQuiz() { return GameScene().FindObjectOfType<Quiz>(); }

    // Taps the right block of every question until the quiz has ended (or,
    // with `toLastAnswer`, only until the last question is answered, the
    // win still to come); returns the questions asked.
    int SolveQuiz(bool toLastAnswer = false) {
        int questions = 0, last = -1;
        const double until = Now() + 1800;
        while (Quiz* quiz = CurrentQuiz()) {
            Quiz::View view = quiz->CurrentView();
            if (view.ended || Now() > until) break;
            if (toLastAnswer && view.quizCount == 0) return questions;
            if (!view.takesTaps || view.letterToTap.empty()) {
                play->Run("frames 3");
                continue;
            }
            if (view.questionNumber != last) ++questions, last = view.questionNumber;
            for (const auto& block : view.blocks)
                if (block.object && block.letter == view.letterToTap) {
                    TapAt(*block.object);
                    break;
                }
        }
        EXPECT_TRUE(CurrentQuiz() && CurrentQuiz()->CurrentView().ended) << "the quiz did not end";
        return questions;
    }

    // The audio log since `from`, of one kind, as clip paths.
    static std::vector<std::pair<double, std::string>> Heard(AudioLog::Event event, double from = 0) {
        std::vector<std::pair<double, std::string>> heard;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == event && entry.time >= from - 1e-9) heard.emplace_back(entry.time, entry.clip);
        return heard;
    }
    static bool HeardClip(AudioLog::Event event, const std::string& clip, double from = 0) {
        for (const auto& [time, path] : Heard(event, from))
            if (path == clip) return true;
        return false;
    }
    // What the music plays now, with its volume; empty once stopped.
    static std::pair<std::string, float> Music() {
        std::pair<std::string, float> music;
        const std::string player = BGM_Manager::Instance()->Owner().Path();
        for (const auto& entry : AudioMixer::Instance().log.Entries()) {
            if (entry.source != player) continue;
            if (entry.event == AudioLog::Event::Play) music = {entry.clip, entry.volume};
            if (entry.event == AudioLog::Event::Volume) music.second = entry.volume;
            if (entry.event == AudioLog::Event::Stop) music = {};
        }
        return music;
    }
};
