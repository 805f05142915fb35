/*
 * Plays missions by sending script commands and reading the scene between them. Play calls
 * PlayMission once per turn, which waits for the lobby, taps through the launcher, solves the quiz
 * and leaves the won mission, with WaitUntil running frames between the steps. Frames, taps and
 * screenshots go through Command, which throws when one fails, so a failure ends the whole run.
 * The stages share missionLeft: once Stray sets it, WaitUntil and SolveQuiz return early without
 * an error, so a caller must test it before relying on what it waited for.
 */
#include "app/AutoPlayer.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "app/ProcessMemory.h"
#include "app/RandomTaps.h"
#include "engine/app/Application.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "flow/Button_MissionSelect.h"
#include "flow/Mission.h"
#include "flow/MissionLauncher.h"
#include "flow/TouchImage.h"
#include "quiz/MovingAnswer.h"
#include "quiz/Quiz.h"

namespace {
// Frames run between two looks at the game while waiting: a tenth of a
// second, far quicker than a child and still close to when a thing happens.
constexpr int LookEvery = 6;
// From a lobby button to the quiz: transition, two dialogue lines.
constexpr double LauncherSeconds = 120;
constexpr double LobbySeconds = 60;
// How long a video may take to open on its worker, in real time: a window
// run's frames race ahead of it when nothing is drawn.
constexpr auto VideoOpenLimit = std::chrono::seconds(30);

Vec2 ScreenCentre(GameObject& object) { return CanvasToScreen(object.Transform().WorldCenter()); }

std::string Missions(int number) { return "mission " + std::to_string(number); }

// A missing reading becomes a bare null, without quotes, so the summary stays valid JSON.
std::string Kb(const std::optional<long>& kb) { return kb ? std::to_string(*kb) : "null"; }

AutoPlayer::Summary::Memory MemoryNow() { return {ProcessMemory::ResidentKb(), ProcessMemory::PeakResidentKb()}; }
}  // namespace

// Builds the JSON by hand. The keys for stray acts and memory are written only when random taps
// were on, so whatever reads the line must not count on them in a plain run.
std::string AutoPlayer::Summary::Line() const {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", game_seconds);
    std::ostringstream line;
    line << "{\"autoplay\": true, \"missions\": " << missions << ", \"questions\": " << questions
         << ", \"taps\": " << taps << ", \"wrong_taps\": " << wrong_taps << ", \"game_seconds\": " << seconds;
    if (random_taps)
        line << ", \"leave_asked\": " << leave_asked << ", \"left\": " << left << ", \"stray_taps\": " << stray_taps
             << ", \"back_keys\": " << back_keys << ", \"opened\": " << opened
             << ", \"rss_kb_first_mission\": " << Kb(first_mission.residentKb)
             << ", \"peak_rss_kb_first_mission\": " << Kb(first_mission.peakKb)
             << ", \"rss_kb_end\": " << Kb(end.residentKb) << ", \"peak_rss_kb_end\": " << Kb(end.peakKb);
    line << "}";
    return line.str();
}

AutoPlayer::AutoPlayer(Scene& scene, ScriptRunner& runner, Settings settings)
    : scene(scene), runner(runner), settings(std::move(settings)), shotTaken(4, false) {
    // The parameter of the same name has been moved from by now, hence this->settings. Seeding
    // comes before RandomTaps is built, because that is handed the generator.
    random.seed(this->settings.seed ? *this->settings.seed : std::random_device{}());
    if (this->settings.randomTaps) strays = std::make_unique<RandomTaps>(*this, scene, random);
    summary.random_taps = this->settings.randomTaps;
}

// Defined here rather than in the header, where RandomTaps is only declared: unique_ptr needs the
// complete type to delete it.
AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::Stray() {
    // Look returning true means the stray act left the mission. After that no further stray acts
    // are made until PlayMission clears the flag.
    if (strays && !missionLeft && strays->Look()) missionLeft = true;
}

// Runs one line as a complete script of its own and returns its JSON reply. The newline ends the
// line for the runner, and status, parsing and the "ok" field must all be good for the call to
// return.
nlohmann::json AutoPlayer::Command(const std::string& line) {
    std::istringstream in(line + "\n");
    std::ostringstream out;
    int status = runner.Run(in, out);
    // With exceptions turned off, output that is not JSON comes back as a discarded value, so the
    // error below can still quote the command and its raw output. A reply without "ok" counts as
    // failed.
    nlohmann::json reply = nlohmann::json::parse(out.str(), nullptr, false);
    if (status != 0 || reply.is_discarded() || reply.value("ok", false) != true)
        throw std::runtime_error("\"" + line + "\" failed: " + out.str());
    return reply;
}

void AutoPlayer::Frames(int count) { Command("frames " + std::to_string(count)); }

bool AutoPlayer::VideoOpening() const {
    for (VideoPlayer* player : scene.FindObjectsOfType<VideoPlayer>())
        if (player->IsOpening()) return true;
    return false;
}

// Tests the condition before running any frame, so one that already holds costs no game time, and
// one that comes true in the last batch of frames still beats the deadline. It also returns,
// without throwing, when a stray act left the mission; then the condition may not hold.
void AutoPlayer::WaitUntil(const std::function<bool()>& done, double seconds, const std::string& what) {
    double until = scene.clock.Time() + seconds;
    const auto began = std::chrono::steady_clock::now();
    while (!missionLeft && !done()) {
        if (VideoOpening()) {
            // A video's clock starts once its file is open on the worker; the
            // game time a window run races through meanwhile does not count.
            if (std::chrono::steady_clock::now() - began > VideoOpenLimit)
                throw std::runtime_error("a video did not open within 30 s, waiting for " + what);
            // Moves the deadline by exactly the game time this frame took. With a limit of 60 s
            // begun at 10 s, the deadline is 70; if frames worth 3 s pass while a video opens, it
            // becomes 73.
            const double before = scene.clock.Time();
            Frames(1);
            until += scene.clock.Time() - before;
            // Gives the worker some real time; without the pause this loop would spin through
            // frames while the file is still opening.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        if (scene.clock.Time() > until)
            throw std::runtime_error(what + " did not happen within " + std::to_string(static_cast<int>(seconds)) +
                                     " s of game time");
        Stray();
        if (!missionLeft) Frames(LookEvery);
    }
}

void AutoPlayer::Tap(Vec2 screen) {
    std::ostringstream line;
    // Streams print six significant digits by default, which would turn 1234.5678 into 1234.57.
    // Nine are enough to carry a float through text unchanged.
    line.precision(9);
    line << "tap-at " << screen.x << " " << screen.y;
    Command(line.str());
    // Reached only if the command succeeded, so failed taps are not counted.
    ++summary.taps;
}

// Casts a ray at the object's centre, the same point that gets tapped, and accepts a hit on the
// object itself or on any of its descendants by climbing the parents of whatever was hit. If
// nothing is hit, the answer is false.
bool AutoPlayer::Tappable(GameObject& object) const {
    if (!object.ActiveInHierarchy() || !CanvasGroup::AllowsInteraction(object)) return false;
    GameObject* hit = EventSystem::RaycastTop(scene, object.Transform().WorldCenter());
    for (; hit; hit = hit->Parent())
        if (hit == &object) return true;
    return false;
}

void AutoPlayer::Shot(const std::string& name) {
    if (!settings.shots) return;
    Command("screenshot " + (*settings.shots / (name + ".png")).string());
}

AutoPlayer::Summary AutoPlayer::Play(const std::function<void(const std::string&)>& progress) {
    const double start = scene.clock.Time();
    for (int played = 0; played < settings.count; ++played) {
        // Goes round the list until count is reached: missions 0 and 2 with a count of 5 play 0,
        // 2, 0, 2, 0. The list must hold at least one number.
        int number = settings.missions[played % settings.missions.size()];
        PlayMission(number);
        ++summary.missions;
        // A left mission still counts as played, but its screenshots stay due, so the next turn of
        // that number takes them again.
        if (missionLeft)
            ++summary.left;
        else
            shotTaken[number] = true;
        if (summary.missions == 1) summary.first_mission = MemoryNow();
        if (progress)
            progress(Missions(number) + (missionLeft ? " left; " : " won; ") + std::to_string(summary.missions) +
                     " of " + std::to_string(settings.count) + " played, " + std::to_string(summary.questions) +
                     " questions, " + std::to_string(summary.taps) + " taps at " +
                     std::to_string(static_cast<int>(scene.clock.Time() - start)) + " s of game time");
    }
    summary.game_seconds = scene.clock.Time() - start;
    if (strays) {
        summary.stray_taps = strays->Counts().taps;
        summary.back_keys = strays->Counts().backKeys;
        summary.leave_asked = strays->Counts().leaveAsked;
        summary.opened = static_cast<int>(Application::OpenedURLs().size());
    }
    summary.end = MemoryNow();
    return summary;
}

void AutoPlayer::PlayMission(int number) {
    // Cleared before the first wait, since a flag left over from the previous mission would make
    // every WaitUntil here return at once.
    missionLeft = false;
    WaitForLobby(number);
    const bool shots = !shotTaken[number];
    // summary.missions goes up only after a mission ends, so the lobby is pictured during the
    // first one alone.
    if (shots && summary.missions == 0) Shot("lobby");
    Button_MissionSelect* button = nullptr;
    for (Button_MissionSelect* candidate : scene.FindObjectsOfType<Button_MissionSelect>())
        if (candidate->missionNumber == number) button = candidate;
    Tap(ScreenCentre(button->Owner()));

    // The transition's white, then the launcher with its first line on screen.
    WaitUntil(
        [&] {
            auto* launcher = scene.FindObjectOfType<MissionLauncher>();
            return launcher && launcher->IsOn();
        },
        LauncherSeconds, Missions(number) + "'s launcher opening");
    if (shots) {
        Command("wait 2.5");
        Shot("mission" + std::to_string(number) + "-launcher");
    }
    // The launcher being on does not mean the quiz is there yet. This waits until the quiz exists
    // and takes taps, so SolveQuiz does not mistake a quiz that has not appeared for a lost one.
    WaitUntil(
        [&] {
            Quiz* quiz = scene.FindObjectOfType<Quiz>();
            return quiz && quiz->CurrentView().takesTaps;
        },
        LauncherSeconds, Missions(number) + "'s first question");
    SolveQuiz(number);
    if (!missionLeft) LeaveWonMission(number);
}

void AutoPlayer::WaitForLobby(int number) {
    WaitUntil(
        [&] {
            // While a Mission object exists the lobby is not back, even if a button can already be
            // found. The alpha test then holds the tap until the button has faded in almost fully.
            if (scene.FindObjectOfType<Mission>()) return false;
            for (Button_MissionSelect* button : scene.FindObjectsOfType<Button_MissionSelect>())
                if (button->missionNumber == number)
                    return CanvasGroup::EffectiveAlpha(button->Owner()) > 0.99f && Tappable(button->Owner());
            return false;
        },
        LobbySeconds, "the lobby's button of " + Missions(number));
}

// Loops over fresh looks at the quiz until it reports its end. Each pass either runs some frames
// or makes one act, then starts over, because an act can change the blocks and the letter wanted.
void AutoPlayer::SolveQuiz(int number) {
    const std::string name = "mission" + std::to_string(number);
    const bool shots = !shotTaken[number];
    bool questionShot = false, flightShot = false;
    const double until = scene.clock.Time() + settings.missionSeconds;
    int lastQuestion = -1;
    // Both ends are included, so the default of 6 draws 0 to 5 and a 0, one chance in six, means a
    // mistake. wrongEvery must be at least 1.
    std::uniform_int_distribution<int> wrongChance(0, settings.wrongEvery - 1);
    for (;;) {
        if (missionLeft) return;
        // Looked up on every pass rather than kept, since frames have run in between and the scene
        // may have changed.
        Quiz* quiz = scene.FindObjectOfType<Quiz>();
        if (!quiz) throw std::runtime_error(Missions(number) + " lost its quiz before it was won");
        Quiz::View view = quiz->CurrentView();
        if (view.ended) break;
        if (scene.clock.Time() > until)
            throw std::runtime_error(Missions(number) + " was not won within " +
                                     std::to_string(static_cast<int>(settings.missionSeconds)) +
                                     " s of game time (question " + std::to_string(view.questionNumber + 1) + ")");
        if (!view.takesTaps || view.letterToTap.empty()) {
            Stray();  // while the character jumps or reacts, between questions
            if (!missionLeft) Frames(LookEvery);
            continue;
        }
        // One question can need several taps, so it is counted only when its number differs from
        // the last one seen.
        if (view.questionNumber != lastQuestion) {
            lastQuestion = view.questionNumber;
            ++summary.questions;
        }
        if (shots && !questionShot) {
            // The blanks and letters settle in their first second; a child looks a moment before tapping.
            Command("wait 1");
            Shot(name + "-question");
            questionShot = true;
            continue;
        }
        if (strays) {
            // A stray act may come before the right tap; then look again.
            const int tapsBefore = summary.taps;
            Stray();
            // A changed tap count shows that a stray tap was made. The view read above may then be
            // out of date, so the next pass reads the quiz again before choosing a block.
            if (missionLeft || summary.taps != tapsBefore) continue;
        }
        std::vector<GameObject*> right, wrong;
        for (const auto& block : view.blocks) {
            // Blocks without an object or a letter cannot be aimed at and belong to neither list.
            if (!block.object || block.letter.empty()) continue;
            (block.letter == view.letterToTap ? right : wrong).push_back(block.object);
        }
        if (right.empty())
            throw std::runtime_error(Missions(number) + " shows no block with \"" + view.letterToTap + "\"");
        // With no wrong block on show there is no draw at all, and the right one is tapped.
        // Several blocks may carry the wanted letter; one of them is then picked at random.
        const bool mistake = !wrong.empty() && wrongChance(random) == 0;
        auto& choices = mistake ? wrong : right;
        GameObject* target = choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
        Tap(ScreenCentre(*target));
        if (mistake) ++summary.wrong_taps;
        if (shots && !flightShot && !mistake) {
            // The letter leaves the character as it lands; a quarter second later it is mid-air.
            auto* flying = scene.FindObjectOfType<MovingAnswer>();
            // Ends at once when there is no flying letter or it has no text component. Otherwise
            // it waits for the label to get its text, so the picture does not show an empty one.
            WaitUntil(
                [&] {
                    auto* label = flying ? flying->Owner().GetComponent<Text>() : nullptr;
                    return !label || !label->GetText().empty();
                },
                10, Missions(number) + "'s flying letter");
            if (missionLeft) return;
            Command("wait 0.25");
            Shot(name + "-flight");
            flightShot = true;
        }
    }
}

void AutoPlayer::LeaveWonMission(int number) {
    TouchImage* touch = nullptr;
    // Takes the first touch image that is enabled, accepts raycasts and is not covered. If the
    // wait ends without missionLeft being set, the condition held and touch is not null, which the
    // tap at the end relies on.
    WaitUntil(
        [&] {
            for (TouchImage* candidate : scene.FindObjectsOfType<TouchImage>()) {
                auto* image = candidate->Owner().GetComponent<Image>();
                if (image && image->IsEnabled() && image->raycastTarget && Tappable(candidate->Owner())) {
                    touch = candidate;
                    return true;
                }
            }
            return false;
        },
        LobbySeconds, Missions(number) + "'s touch images");
    if (missionLeft) return;  // by the leave question during the celebration
    if (!shotTaken[number]) {
        // Let the cheer and the first fireworks play.
        Command("wait 1.5");
        Shot("mission" + std::to_string(number) + "-won");
    }
    Tap(ScreenCentre(touch->Owner()));
}
