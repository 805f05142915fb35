/*
 * Makes random extra input during an autoplay run. Each call of Look reads the scene, draws from
 * the shared random source and starts at most one act; an act that may raise a question also
 * answers it before returning. Such acts run frames themselves through the player, so the scene
 * may have moved on when Look returns. The order and number of draws are part of what a seed
 * replays: adding or moving one changes the choices after it.
 */
#include "app/RandomTaps.h"

#include <vector>

#include "app/AutoPlayer.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Panel.h"
#include "dialogs/Panel_Popup_Setting.h"
#include "engine/core/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Button_MissionSelect.h"
#include "flow/MissionLauncher.h"
#include "flow/Mission_Manager.h"
#include "quiz/Block.h"
#include "quiz/PimoController.h"
#include "quiz/Quiz.h"

namespace {
// A dialog opens or closes within a frame or two; this is far beyond that.
constexpr double DialogSeconds = 5;
}  // namespace

RandomTaps::RandomTaps(AutoPlayer& player, Scene& scene, std::mt19937_64& random)
    : player(player), scene(scene), random(random) {}

// Draws from 0 to chances - 1 and succeeds on 0, so OneIn(8) holds one time in eight. chances must
// be at least 1.
bool RandomTaps::OneIn(int chances) { return std::uniform_int_distribution<int>(0, chances - 1)(random) == 0; }

void RandomTaps::Tap(GameObject& object) {
    player.Tap(CanvasToScreen(object.Transform().WorldCenter()));
    ++tally.taps;
}

bool RandomTaps::WaitFor(const std::function<bool()>& done, double seconds) {
    const double until = scene.clock.Time() + seconds;
    // The condition is tested before a frame is run, so one that already holds costs no game time.
    while (!done()) {
        if (scene.clock.Time() > until) return false;
        player.Frames(1);
    }
    return true;
}

GameObject* RandomTaps::FindBelow(GameObject& root, std::string_view name) {
    for (GameObject* child : root.Children()) {
        // Depth first: a child's whole subtree is searched before its next sibling, and root
        // itself is not matched.
        if (child->name == name) return child;
        if (GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

bool RandomTaps::InMission() {
    auto* missions = scene.FindObjectOfType<Mission_Manager>();
    return missions && missions->curMission;
}

// The rates are per look (ten a second): a few stray taps a question, the
// home button or the back key about once a mission, the settings now and
// then in the lobby.
bool RandomTaps::Look() {
    // While a message box or a panel is up, no act is started and no random number drawn.
    if (MessageBox* box = MessageBox::Instance(); box && box->IsOn()) return false;
    if (!Panel::openPanels().empty()) return false;
    Quiz* quiz = scene.FindObjectOfType<Quiz>();
    if (quiz && InMission()) {
        if (quiz->CurrentView().ended) return OneIn(60) && PressBack();  // during the celebration
        if (!OneIn(8)) return false;
        // Of the 160 numbers, 0 is home, 1 is back, 2 to 79 tap the character's block and 80 to
        // 159 any block. With the one in eight above, home comes up about once in 1280 looks.
        const int act = std::uniform_int_distribution<int>(0, 159)(random);
        if (act == 0) return PressHome();
        if (act == 1) return PressBack();
        if (act < 80)
            TapOwnBlock();
        else
            TapAnyBlock();
        return false;
    }
    if (!OneIn(40)) return false;
    bool inLobby = false;
    for (Button_MissionSelect* button : scene.FindObjectsOfType<Button_MissionSelect>())
        inLobby = inLobby || player.Tappable(button->Owner());
    if (inLobby && OneIn(2))
        VisitSettings();
    else
        PressBack();  // the launcher, the lobby, a transition: never a way out of the game
    return false;
}

void RandomTaps::TapOwnBlock() {
    auto* character = scene.FindObjectOfType<PimoController>();
    if (Block* block = character ? character->CurBlock.Get() : nullptr; block && block->Owner().ActiveInHierarchy())
        Tap(block->Owner());
}

void RandomTaps::TapAnyBlock() {
    Quiz* quiz = scene.FindObjectOfType<Quiz>();
    if (!quiz) return;
    std::vector<GameObject*> blocks;
    for (const auto& block : quiz->CurrentView().blocks)
        if (block.object && block.object->ActiveInHierarchy()) blocks.push_back(block.object);
    if (!blocks.empty()) Tap(*blocks[std::uniform_int_distribution<std::size_t>(0, blocks.size() - 1)(random)]);
}

bool RandomTaps::PressHome() {
    GameObject* home = scene.Find("Button_Home");
    if (!home || !player.Tappable(*home)) return false;
    Tap(*home);
    return AnswerQuestion();
}

bool RandomTaps::PressBack() {
    player.Command("back");
    ++tally.backKeys;
    return AnswerQuestion();
}

bool RandomTaps::AnswerQuestion() {
    MessageBox* box = MessageBox::Instance();
    // The press may bring up no box at all, so this wait is a short 0.1 game seconds, not
    // DialogSeconds.
    if (!box || !WaitFor([&] { return box->IsOn(); }, 0.1)) return false;
    const bool leave = box->ShownKey() == "UIText_ExitMission";  // the quit question is always answered no
    const bool wasInMission = InMission();
    if (leave) ++tally.leaveAsked;
    // Yes to the second question and every fourth after: both answers come
    // early in any run, and most missions are still played to their end.
    const bool yes = leave && tally.leaveAsked % 4 == 2;
    GameObject* answer = nullptr;
    for (const Ref<GameObject>& group : box->btngroups) {
        // Buttons of a hidden group are passed over, since the same names may occur in more than
        // one group.
        if (!group || !group->ActiveInHierarchy()) continue;
        for (GameObject* button : group->Children())
            if (button->name == (yes ? "Button_Yes" : "Button_No") || button->name == "Button_OK") answer = button;
    }
    if (!answer || !WaitFor([&] { return player.Tappable(*answer); }, DialogSeconds)) return false;
    Tap(*answer);
    WaitFor([&] { return !box->IsOn(); }, DialogSeconds);
    // True needs a mission that was there before the answer and is gone after it; the yes tap
    // alone is not enough.
    return yes && wasInMission && !InMission();
}

void RandomTaps::VisitSettings() {
    GameObject* gear = scene.Find("Button_Setting");
    if (!gear || !player.Tappable(*gear)) return;
    Tap(*gear);
    auto* popup = scene.FindObjectOfType<Panel_Popup_Setting>();
    if (!popup || !WaitFor([&] { return !Panel::openPanels().empty(); }, DialogSeconds)) return;
    for (int flips = std::uniform_int_distribution<int>(0, 2)(random); flips > 0; --flips) {
        ToggleBtn* toggle = OneIn(2) ? popup->toggle_BGM.Get() : popup->toggle_AudioFx.Get();
        if (toggle && player.Tappable(toggle->Owner())) Tap(toggle->Owner());
        player.Frames(10);
    }
    GameObject* close = FindBelow(popup->Owner(), "Button_Close");
    // About half the time the popup is closed by its button; otherwise, or when that cannot be
    // tapped, by the back key.
    if (close && OneIn(2) && player.Tappable(*close)) {
        Tap(*close);
    } else {
        player.Command("back");
        ++tally.backKeys;
    }
    WaitFor([&] { return Panel::openPanels().empty(); }, DialogSeconds);
}
