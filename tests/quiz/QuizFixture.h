/*
 * Builds a small mission out of plain rectangles and gives quiz tests the tools to drive it and
 * look at the results. SetUp starts an engine and seeds the random numbers; a test then calls
 * Build or StartQuiz, which fill the pointers to the parts. Time passes through Frame, which
 * Advance, RunUntil and the taps all use, and which collects the character's triggers on the way.
 * Results are read back from the parts, the mixer's log, the error log and two probe components
 * that take the callbacks. The pointers belong to one run, and NewRun begins the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "content/LocalizationManager.h"
#include "content/Localization_UIText.h"
#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/time/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/SpeechBubble_Ending.h"
#include "quiz/Blank.h"
#include "quiz/Blank_Manager.h"
#include "quiz/Block.h"
#include "quiz/Block_Manager.h"
#include "quiz/HearAgain.h"
#include "quiz/MovingAnswer.h"
#include "quiz/PimoController.h"
#include "quiz/Quiz.h"
#include "quiz/Quiz_Match.h"
#include "quiz/Quiz_Number.h"
#include "tests/support/GameRun.h"

// Hears what the blocks manager reports when a question is done.
class CompletionProbe : public Component {
public:
    // One entry per report in order, so a test can compare the whole list and see a second report
    // as well as a wrong one.
    std::vector<bool> reports;
    void Report(bool normal) { reports.push_back(normal); }
    Callback<bool> Bind() { return Callback<bool>(this, &CompletionProbe::Report); }
};

// Hears the quiz's end and what had happened by then.
class EndProbe : public Component {
public:
    int calls = 0;
    std::vector<std::string> heardBefore;  // the one-shots played before the end action
    bool cheeredBefore = false;
    Ref<Animator> animator;

    void OnEnd() {
        ++calls;
        // Emptied first, so after a second call the list is the log as of that call and holds
        // nothing twice.
        heardBefore.clear();
        for (const auto& entry : AudioMixer::Instance().log.Entries()) heardBefore.push_back(entry.clip);
        // Frame clears the triggers after each step, so this sees a "Cheer" set in the same frame
        // as the end action and before it.
        cheeredBefore = animator && animator->IsTriggerSet("Cheer");
    }
    Callback<> Bind() { return Callback<>(this, &EndProbe::OnEnd); }
};

// The shape of a mission built from plain rectangles: the board, the answer
// row, the blocks and the character, as the mission templates lay them out.
struct MissionShape {
    int blanks = 6;
    // Horizontal places of the blocks; 8 blocks 200 apart by default.
    std::vector<float> blockXs{-700, -500, -300, -100, 100, 300, 500, 700};
    // The match board: the letter to find is a picture inside blank 0's letter.
    bool letterPicture = false;
};

// A fresh scene over the shipped sounds and voices for each test, with an
// empty data folder (effects on, English voices) and a clean log, driven on
// the fixed 1/60 s clock. Taps go through the event system.
class QuizTest : public ::testing::Test, protected GameRun {
protected:
    static constexpr double Step = Clock::DefaultStep;
    // Frame looks at these names alone: a trigger missing here is neither recorded nor reset, and
    // TriggerTime answers -1 for it.
    static inline const std::vector<std::string> Triggers{"Jump_Start", "Jump_End",    "Joy_Start",
                                                          "Sad_Start",  "Emotion_End", "Cheer"};

    Scene* scene = nullptr;

    GameObject* mission = nullptr;
    Blank_Manager* blankManager = nullptr;
    std::vector<Blank*> blanks;
    Block_Manager* blockManager = nullptr;
    std::vector<Block*> blocks;
    PimoController* pimo = nullptr;
    Animator* animator = nullptr;
    MovingAnswer* flying = nullptr;
    SpeechBubble_Ending* bubble = nullptr;
    GameObject* textQuiz = nullptr;
    Image* boardPicture = nullptr;   // "Image_Quiz", the word kinds' picture
    Image* numberPicture = nullptr;  // the number kind's numeral
    Image* letterPicture = nullptr;  // the match kind's given letter, inside "Text_Quiz"
    Image* answerPicture = nullptr;  // the match kind's letter to find, inside blank 0
    GameObject* textTouch = nullptr;

    // Every trigger the character's state machine was given, with its time.
    std::vector<std::pair<std::string, double>> triggered;

    // The same seed each time, so a random deal that fails a test fails it again on the next run.
    void SetUp() override { StartRun(7); }

    void TearDown() override { engine.reset(); }

    // A run of its own: a fresh engine over the same data folder.
    void StartRun(std::uint64_t seed) {
        scene = &StartEngine(LocalizationManager::English).ActiveScene();
        Log::SetEcho(false);
        // Seeded once the engine is up, so numbers drawn while it starts do not shift those the
        // test gets.
        Random::Seed(seed);
        EventSystem::Install(*scene);
    }

    // A bare figure that has the "dust_effect" animation: one root bone that grows from 0.2 to 1.5
    // in a second. Without slots there is nothing to draw.
    static std::shared_ptr<SkeletonData> DustFigure() {
        static const char* json = R"({"bones": [{"name": "root"}], "slots": [],
            "animations": {"dust_effect": {"duration": 1, "bones": {"root": {"scale": [
                {"time": 0, "x": 0.2, "y": 0.2}, {"time": 1, "x": 1.5, "y": 1.5}]}}}}})";
        return SkeletonJson::Read(json, "Dust", nullptr);
    }

    static GameObject& Rect(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
        GameObject& object = parent.OwnerScene().CreateObject(std::move(name), &parent);
        object.Transform().localPosition = position;
        object.Transform().size = size;
        return object;
    }

    // Pictures laid over something that takes taps pass false, or they would catch the tap meant
    // for what lies under them.
    static Image& Picture(GameObject& object, bool catchesTaps) {
        Image& image = object.AddComponent<Image>();
        image.raycastTarget = catchesTaps;
        return image;
    }

    CompletionProbe* probe = nullptr;

    // Arms the blocks for one question as a quiz would, reporting to `probe`.
    void Arm(const std::vector<std::string>& answers, SaveConstData::Table letters = SaveConstData::Lowercase) {
        // Made on the first call and kept, so reports of several questions add up in one list.
        // Before the first Arm there is no probe.
        if (!probe) probe = &mission->AddComponent<CompletionProbe>();
        blockManager->Init(answers, letters, probe->Bind());
    }

    // Builds the mission; `addQuiz` puts the quiz component on its root.
    void Build(const MissionShape& shape = {}, const std::function<Quiz*(GameObject&)>& addQuiz = {}) {
        // The builder holds `shape` and `addQuiz` by reference and has to run before Build
        // returns, which Instantiate below sees to. `mission` is not yet set while it runs, so it
        // works from `root`.
        ObjectTemplate missionTemplate{
            "Mission", [&](GameObject& root) {
                root.Transform().size = {1920, 1080};

                textQuiz = &Rect(root, "Text_Quiz", {-300, 300}, {300, 300});
                textQuiz->AddComponent<Text>().raycastTarget = false;
                letterPicture = &Picture(Rect(*textQuiz, "Image_Letter", {}, {200, 200}), true);
                boardPicture = &Picture(Rect(root, "Image_Quiz", {-700, 350}, {200, 200}), true);
                numberPicture = &Picture(Rect(root, "Image_Number", {-700, 100}, {200, 200}), true);
                for (Image* picture : {letterPicture, boardPicture, numberPicture})
                    picture->Owner().AddComponent<HearAgain>();

                GameObject& ans = Rect(root, "Ans", {300, 300}, {900, 200});
                // Added before its blanks exist; tests on the managers alone call SetFields once
                // the whole mission is built.
                blankManager = &ans.AddComponent<Blank_Manager>();
                for (int i = 0; i < shape.blanks; ++i) {
                    // Six slots 150 apart are centred on the row: -375, -225, -75, 75, 225, 375. A
                    // seventh goes on to 525.
                    GameObject& slot = Rect(ans, "Blank" + std::to_string(i), {-375.0f + 150 * i, 0}, {120, 150});
                    Picture(Rect(slot, "Image_Value", {}, {120, 150}), false);
                    GameObject& letter = Rect(slot, "Text_Value", {}, {120, 150});
                    letter.AddComponent<Text>().raycastTarget = false;
                    if (shape.letterPicture && i == 0)
                        answerPicture = &Picture(Rect(letter, "Image_Ans", {}, {100, 100}), false);
                    Rect(slot, "Burst", {}, {10, 10}).AddComponent<ParticleSystem>().playOnAwake = false;
                    blanks.push_back(&slot.AddComponent<Blank>());
                }
                Rect(root, "ShinyEffect", {300, 300}, {900, 200}).AddComponent<ParticleSystem>().playOnAwake = false;

                GameObject& row = Rect(root, "Blocks", {0, -300}, {1920, 200});
                blockManager = &row.AddComponent<Block_Manager>();
                for (std::size_t i = 0; i < shape.blockXs.size(); ++i) {
                    GameObject& object = Rect(row, "Block" + std::to_string(i), {shape.blockXs[i], 0}, {150, 150});
                    // The outer picture takes the tap for the Button; the ones inside it and the
                    // letter are all set to let taps through.
                    Picture(object, true);
                    object.AddComponent<Button>();
                    Block& block = object.AddComponent<Block>();
                    block.blockImg = &Picture(Rect(object, "BlockImg", {}, {150, 150}), false);
                    Image& glow = Picture(Rect(object, "Highlight", {}, {160, 160}), false);
                    glow.color = {1, 1, 1, 0};
                    block.img_highlight = &glow;
                    Rect(object, "Value", {}, {150, 150}).AddComponent<Text>().raycastTarget = false;
                    blocks.push_back(&block);
                }

                GameObject& character = Rect(root, "Pimo", {}, {100, 100});
                pimo = &character.AddComponent<PimoController>();
                GameObject& body = Rect(character, "Body", {}, {100, 150});
                pimo->skeleton_Pimo = &body.AddComponent<FigureView>();
                animator = &body.AddComponent<Animator>();
                GameObject& dust = Rect(character, "Dust", {}, {100, 50});
                FigureView& dustView = dust.AddComponent<FigureView>();
                dustView.skeletonData = DustFigure();
                pimo->skeleton_Dust = &dustView;
                dust.SetActive(false);
                pimo->img_Shadow = &Picture(Rect(character, "Shadow", {0, -60}, {100, 30}), false);
                pimo->check[0] = &Picture(Rect(character, "Right", {0, 120}, {60, 60}), false);
                pimo->check[1] = &Picture(Rect(character, "Wrong", {0, 120}, {60, 60}), false);
                pimo->jump_FX = Resources::Load<AudioClip>("Audio_FX/sfx_jump");
                pimo->oops_FX = Resources::Load<AudioClip>("Audio_FX/sfx_oops");
                GameObject& letter = Rect(character, "MovingAnswer", {}, {100, 100});
                letter.AddComponent<Text>().raycastTarget = false;
                Rect(letter, "Trail", {}, {10, 10}).AddComponent<ParticleSystem>().playOnAwake = false;
                flying = &letter.AddComponent<MovingAnswer>();

                textTouch = &Rect(root, "Text_Touch", {0, -100}, {600, 100});
                GameObject& ending = Rect(root, "SpeechBubble_Ending", {0, 200}, {400, 200});
                Picture(ending, false).color = {1, 1, 1, 0};
                GameObject& line = Rect(ending, "Text_Bubble", {}, {400, 200});
                line.AddComponent<Text>().raycastTarget = false;
                line.AddComponent<Localization_UIText>();
                bubble = &ending.AddComponent<SpeechBubble_Ending>();

                // The quiz goes in last, when the parts it works with are there.
                if (addQuiz) quizComponent = addQuiz(root);
            }};
        mission = &scene->Instantiate(missionTemplate, nullptr);
    }

    Quiz* quizComponent = nullptr;
    EndProbe* ending = nullptr;

    // A mission with a quiz of `Kind`, started as the mission flow starts it.
    template <class Kind>
    Kind& StartQuiz(MissionShape shape = {}) {
        Build(shape, [](GameObject& root) { return &root.AddComponent<Kind>(); });
        Kind& quiz = static_cast<Kind&>(*quizComponent);
        // The choice is made at compile time, so the fields need not exist in the other kinds.
        if constexpr (std::is_same_v<Kind, Quiz_Match>) {
            quiz.img_quiz = letterPicture;
            quiz.img_ans = answerPicture;
        }
        if constexpr (std::is_same_v<Kind, Quiz_Number>) quiz.img_Number = numberPicture;
        ending = &mission->AddComponent<EndProbe>();
        ending->animator = animator;
        // Comes last: the quiz starts with its pictures and the end action already in hand.
        quiz.Init(ending->Bind());
        return quiz;
    }

    // The next run, with nothing of the last one.
    void NewRun(std::uint64_t seed) {
        // Build appends to these lists, so blocks of the old scene would stay in front of the new
        // ones.
        blanks.clear();
        blocks.clear();
        triggered.clear();
        // Otherwise Arm would go on using the probe of the scene that is gone.
        probe = nullptr;
        StartRun(seed);
    }

    // --- time ---

    double Now() const { return scene->clock.Time(); }

    void Frame() {
        scene->Frame(Step);
        // A set trigger is noted with the time after the step and reset at once, so one that is
        // set again in a later frame is noted again. This needs the animator, so Build comes
        // before the first frame.
        for (const std::string& name : Triggers)
            if (animator->IsTriggerSet(name)) {
                triggered.emplace_back(name, Now());
                animator->ResetTrigger(name);
            }
    }

    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.25 s is 15 frames even if the division falls
        // just short of 15, and 0.3 s is 18.
        int frames = static_cast<int>(seconds / Step + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }

    // Runs frames until `done` holds (at most `limit` seconds); the time it held.
    double RunUntil(const std::function<bool()>& done, double limit = 30) {
        for (double start = Now(); Now() - start < limit;) {
            // Checked before the frame, so a condition that already holds returns at once without
            // any time passing.
            if (done()) return Now();
            Frame();
        }
        // Marks the test failed but does not stop it; the caller goes on with the time reached.
        ADD_FAILURE() << "did not happen within " << limit << " s";
        return Now();
    }

    // --- taps, through the event system ---

    void Pointer(Input::PointerEvent::Kind kind, Vec2 at) {
        scene->input.QueuePointer({kind, at});
        Frame();
    }

    // Presses and releases on the object's centre; the click comes with the release.
    void Tap(GameObject& object) {
        // Down and up make two frames, so a tap takes 1/30 s. It hits whatever takes taps at the
        // centre, so nothing else that does may lie over it.
        Vec2 at = CanvasToScreen(object.Transform().WorldCenter());
        Pointer(Input::PointerEvent::Kind::Down, at);
        Pointer(Input::PointerEvent::Kind::Up, at);
    }

    // --- blocks ---

    Block* BlockShowing(const std::string& letter) {
        // The character's block is left out, since it may still show the letter that was tapped;
        // the result is null if no other block shows it.
        for (Block* block : blocks)
            if (block->Letter() == letter && block != pimo->CurBlock.Get()) return block;
        return nullptr;
    }

    // Unlike BlockShowing this may return the block the character stands on; empty blocks are
    // passed over, and the result is null if none fits.
    Block* WrongBlock(const std::string& right) {
        for (Block* block : blocks)
            if (block->Letter() != right && !block->Letter().empty()) return block;
        return nullptr;
    }

    std::vector<std::string> DealtLetters() {
        std::vector<std::string> letters;
        for (Block* block : blocks)
            if (block != pimo->CurBlock.Get()) letters.push_back(block->Letter());
        return letters;
    }

    // Taps the block of `letter` and waits until the character takes taps again.
    void TapAndSettle(const std::string& letter) {
        Block* block = BlockShowing(letter);
        // ASSERT leaves this function only, so the test that called it runs on.
        ASSERT_NE(block, nullptr) << "no block shows " << letter;
        Tap(block->Owner());
        RunUntil([&] { return pimo->animation_end; });
    }

    // --- what was heard ---

    static std::vector<std::pair<double, std::string>> Heard(const std::string& prefix = "") {
        std::vector<std::pair<double, std::string>> heard;
        // rfind at position 0 matches the start of the clip's path; the empty default prefix takes
        // in every one-shot.
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == AudioLog::Event::OneShot && entry.clip.rfind(prefix, 0) == 0)
                heard.emplace_back(entry.time, entry.clip);
        return heard;
    }

    static std::vector<std::string> Clips(const std::string& prefix) {
        std::vector<std::string> clips;
        for (auto& [time, clip] : Heard(prefix)) clips.push_back(clip);
        return clips;
    }

    double TriggerTime(const std::string& name, int occurrence = 0) const {
        // `occurrence` counts from 0 and goes down only on a matching name, because && stops
        // before it otherwise: 1 skips the first match and gives the second.
        for (auto& [trigger, time] : triggered)
            if (trigger == name && occurrence-- == 0) return time;
        return -1;
    }

    static bool LogHasError(const std::string& text) {
        for (const Log::Line& line : Log::Lines())
            if (line.level == Log::Level::Error && line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// Something due at `expected` happens in the first frame that reaches it.
inline ::testing::AssertionResult InFrameReaching(double actual, double expected) {
    // For 0.75 the times from 0.75 up to just under 0.7667 pass. The 1e-6 lets a clock summed from
    // steps fall a hair short, and moves the upper end down as much, so the window stays one frame
    // wide.
    if (actual >= expected - 1e-6 && actual < expected + Clock::DefaultStep - 1e-6)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << actual << ", not in the frame reaching " << expected;
}
#define EXPECT_AT(actual, expected) EXPECT_TRUE(InFrameReaching((actual), (expected)))
