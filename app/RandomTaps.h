#pragma once
#include <functional>
#include <random>
#include <string_view>

class AutoPlayer;
class GameObject;
class Scene;

// A child's stray input on top of the autoplay's right taps: the block the
// character stands on, blocks while it jumps or between questions, the
// in-game home button, the settings popup in the lobby, the back key at
// any moment. Whatever question that brings up is answered: the leave
// question both ways, the quit question always no (the run goes on). Every
// tap goes through the autoplay's pointer taps; the choices come from its
// seeded random source, so a seed replays the same run.
class RandomTaps {
public:
    struct Tally {
        int taps = 0;  // stray taps, answers to the questions included
        int backKeys = 0;
        int leaveAsked = 0;  // leave questions brought up
    };

    RandomTaps(AutoPlayer& player, Scene& scene, std::mt19937_64& random);

    // Now and then one stray act, chosen for what is on the screen. True
    // when it left the running mission (the leave question answered yes).
    bool Look();

    const Tally& Counts() const { return tally; }

private:
    AutoPlayer& player;
    Scene& scene;
    std::mt19937_64& random;
    Tally tally;

    bool OneIn(int chances);
    void Tap(GameObject& object);
    // Runs frames until `done` or for `seconds` of game time; whether `done` came.
    bool WaitFor(const std::function<bool()>& done, double seconds);

    static GameObject* FindBelow(GameObject& root, std::string_view name);
    bool InMission();
    void TapOwnBlock();
    void TapAnyBlock();
    bool PressHome();
    bool PressBack();
    // Answers the message box that the home button or the back key may have
    // brought up; true when that left the mission.
    bool AnswerQuestion();
    void VisitSettings();
};
