#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

class GameObject;
class RandomTaps;
class Scene;
class ScriptRunner;

// Plays the game as a child would, headless: waits for the lobby, taps a
// mission button, sits through the launcher, taps the blocks (the right one
// mostly, a wrong one now and then), taps a touch image after the win and
// waits for the lobby again. Every tap goes through the script runner's
// `tap-at`, so it is hit-tested like a finger; the quiz is only read, to know
// which block is right.
class AutoPlayer {
public:
    struct Settings {
        std::vector<int> missions{0, 1, 2, 3};  // played in turn
        int count = 4;                          // missions in all
        std::optional<std::uint64_t> seed;      // of the wrong taps
        std::optional<std::filesystem::path> shots;
        // A mission that has not been won by then is stuck.
        double missionSeconds = 1800;
        // Roughly one tap in this many is a wrong block.
        int wrongEvery = 6;
        // Stray taps and keys as well (RandomTaps); a mission may then be left unwon.
        bool randomTaps = false;
    };

    struct Summary {
        int missions = 0;
        int questions = 0;
        int taps = 0;
        int wrong_taps = 0;
        double game_seconds = 0;
        // With random taps: the leave questions brought up, the missions left
        // by them (counted in `missions`), the stray taps (in `taps`) and
        // back keys, the addresses the game asked to open (none may pass the
        // grown-up's check), and the memory after the first mission and at the end.
        bool random_taps = false;
        int leave_asked = 0;
        int left = 0;
        int stray_taps = 0;
        int back_keys = 0;
        int opened = 0;
        struct Memory {
            std::optional<long> residentKb, peakKb;
        };
        Memory first_mission, end;
        // One line: {"autoplay": true, "missions": 4, ...}
        std::string Line() const;
    };

    AutoPlayer(Scene& scene, ScriptRunner& runner, Settings settings);
    ~AutoPlayer();

    // Throws std::runtime_error with what got stuck.
    Summary Play(const std::function<void(const std::string&)>& progress = {});

private:
    friend class RandomTaps;

    Scene& scene;
    ScriptRunner& runner;
    Settings settings;
    std::mt19937_64 random;
    Summary summary;
    std::vector<bool> shotTaken;  // per mission number
    std::unique_ptr<RandomTaps> strays;
    bool missionLeft = false;  // the running mission was left by a stray act

    nlohmann::json Command(const std::string& line);
    void Frames(int count);
    // Runs frames until `done` holds, or throws naming `what` after `seconds`
    // of game time, not counting the time a video takes to open.
    void WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what);
    // A video player's file is still being opened on its worker.
    bool VideoOpening() const;
    void Tap(Vec2 screen);
    // Whether a tap at the object's centre would reach it (nothing above it catches the press).
    bool Tappable(GameObject& object) const;
    void Shot(const std::string& name);
    // One look of the stray taps, when they are on.
    void Stray();

    void PlayMission(int number);
    void WaitForLobby(int number);
    void SolveQuiz(int number);
    void LeaveWonMission(int number);
};
