/*
 * Plays whole missions by tapping blocks through script commands and checks that each ends once,
 * with the right jumps and voices in the right order. Place builds the mission, and the test then
 * calls Solve for each question once the quiz accepts taps. While tapping, the helpers append the
 * voices they expect to expectedVoices and count the taps the character should answer. Only after
 * the end are both compared with the audio log, so a tap wrongly accepted or refused along the way
 * also shows up there.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "content/LocalizationManager.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Callback.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/PictureAsset.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "engine/ui/EventSystem.h"
#include "flow/Mission.h"
#include "flow/SpeechBubble_Ending.h"
#include "flow/TouchImage.h"
#include "quiz/PimoController.h"
#include "quiz/Quiz.h"
#include "scene/MissionTemplates.h"
#include "scene/SceneKit.h"
#include "tests/support/ScriptFixture.h"

namespace {
using nlohmann::json;

// Stands in for the mission flow: counts the quiz's end action and shows
// the touch pictures as the game does.
struct EndWatcher : Component {
    // Checked right after the last question and again some ten seconds later, so a second, late
    // call would be caught too.
    int calls = 0;
    void OnMissionComplete() {
        ++calls;
        for (TouchImage* touch : OwnerScene().FindObjectsOfType<TouchImage>()) touch->Show();
    }
};

// The kind, the number of questions and the voice folder are expectations checked against the
// running game; the mission and the language set it up. The name also goes into the test's name
// and the screenshot files.
struct PlayCase {
    const char* name;
    int mission;
    const char* kind;
    const char* character;
    DeviceLanguage language;
    const char* voices;  // the language folder of the voices
    int questions;
    const char* picture;  // the board picture that says the question again
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the struct.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

// One mission placed under "Ingame" and played through the script commands,
// tapping blocks where a child would: at their place on the screen.
class MissionPlay : public ::testing::TestWithParam<PlayCase> {
protected:
    std::filesystem::path dataFolder;
    // The session is built on the engine and the script fixture on the session's runner, so this
    // order of members lets them be destroyed in reverse, users first.
    Engine engine;
    Scene& scene = engine.ActiveScene();
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<ScriptFixture> play;
    EndWatcher* watcher = nullptr;
    // Filled in the order the voices should be heard and matched index by index at the end, so
    // each helper must append at the moment its voice is due.
    std::vector<std::regex> expectedVoices;
    int acceptedTaps = 0;

    static void SetUpTestSuite() { RegisterGameCommands(); }

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, which is why the pattern has to be a writable
        // string; each case gets a folder of its own.
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-mission-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());
        Application::SetPersistentDataPath(dataFolder.string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Log::SetEcho(false);
        LocalizationManager::Instance().SetCurLanguage(GetParam().language);
        // A fixed seed per mission makes a run repeatable: mission 2 gives 20261225 in both of its
        // languages.
        Random::Seed(20261223 + GetParam().mission);
        session = std::make_unique<HeadlessSession>(engine);
        play = std::make_unique<ScriptFixture>(session->Runner());
    }

    void TearDown() override {
        // With an error code the removal reports trouble there instead of throwing out of
        // TearDown.
        std::error_code error;
        std::filesystem::remove_all(dataFolder, error);
    }

    void Place(int mission) {
        EventSystem::Install(scene);
        GameObject* placed = nullptr;
        scene.Build([&] {
            GameObject& canvas = MakeCanvas(scene);
            watcher = &canvas.AddComponent<EndWatcher>();
            Image& background = MakeImage(canvas, "Image_Background", Layout::Fill(), {1, 1, 1, 1});
            // If the mission has no picture to load, the background stays plain white.
            if (auto picture = Resources::Load<PictureAsset>("Backgrounds/Background_" + std::to_string(mission)))
                background.sprite = picture->sprite;
            placed = &scene.Instantiate(MissionTemplate(mission), &MakeRect(canvas, "Ingame", Layout::Fill()));
        });
        placed->GetComponent<Mission>()->FitPanelSize();
        placed->GetComponent<Quiz>()->Init(Callback<>(watcher, &EndWatcher::OnMissionComplete));
    }

    json Report() { return play->Run("quiz"); }

    // The first block showing `letter`, or else the first showing another letter.
    static json BlockWith(const json& quiz, const std::string& letter, bool same) {
        // A block without a letter would otherwise count as "another letter" when same is false,
        // so empty ones are passed over.
        for (const auto& block : quiz["blocks"])
            if ((block["letter"] == letter) == same && !block["letter"].get<std::string>().empty()) return block;
        ADD_FAILURE() << "no block for \"" << letter << "\" in " << quiz.dump();
        return {{"path", ""}, {"letter", ""}};
    }

    void WaitUntilAccepting() {
        // Waits at most 40 times 0.25 s, that is 10 s, and then returns without a failure of its
        // own; the checks that follow have to notice.
        for (int i = 0; i < 40 && !Report()["accepting"].get<bool>(); ++i) play->Wait(0.25);
    }

    std::string Voice(const std::string& line) const {
        return "Audio_FX/Voices/" + std::string(GetParam().voices) + "/" + line;
    }
    void ExpectLetter(const std::string& letter) {
        std::string c = GetParam().character;
        expectedVoices.emplace_back(Voice("AlphabetTTS/" + c + "/" + c + "_" + letter));
    }
    // The game may pick any variant, so the last digit is a range: "Wrong" with '4' for PIMO in
    // Korean gives Audio_FX/Voices/Korean/Check/PIMO/Wrong/PIMO_Wrong[0-4].
    void ExpectCheck(const std::string& check, char lastVariant) {
        std::string c = GetParam().character;
        expectedVoices.emplace_back(Voice("Check/" + c + "/" + check + "/" + c + "_" + check) + "[0-" + lastVariant +
                                    "]");
    }

    // With PIMO_MISSION_SHOTS=FOLDER set, each play leaves pictures of a
    // question, a flight and the end there, to look at.
    void Screenshot(const std::string& moment) {
        const char* folder = std::getenv("PIMO_MISSION_SHOTS");
        if (!folder) return;
        play->Run("screenshot " + std::string(folder) + "/" + GetParam().name + "-" + moment + ".png");
    }

    // Runs frame by frame until the flying letter is half-way to its blank.
    void CatchTheFlight() {
        // The moving letter has an empty text until the flight begins. Stepping single frames
        // finds that start closely, and 120 frames are the limit if no flight comes.
        for (int i = 0; i < 120 && play->State("MovingAnswer")["text"] == ""; ++i) play->Run("frames 1");
        play->Wait(0.25);
    }

    // A question from its first letter to its last: a wrong tap, a tap while
    // the character is still busy with it, then the right letters in order,
    // and a tap after the last one that the blocks refuse.
    void Solve(const json& question) {
        std::string current = question["current"];
        json wrong = BlockWith(question, current, false);
        play->Tap(wrong["path"]);
        // A wrong letter still counts as accepted: the character jumps for it and says it, as it
        // does for a right one.
        ++acceptedTaps;
        ExpectLetter(wrong["letter"]);
        ExpectCheck("Wrong", '4');
        EXPECT_FALSE(Report()["accepting"]);
        // Neither counted nor given an expected voice, so if the quiz took this tap, the totals at
        // the end would no longer agree.
        play->Tap(BlockWith(question, current, true)["path"]);  // refused: the character is jumping
        WaitUntilAccepting();
        EXPECT_EQ(Report()["current"], current);

        // The report is read afresh for each letter because the current letter moves on after a
        // right tap; an empty one means that the last blank is filled.
        for (json now = Report();; now = Report()) {
            std::string letter = now["current"];
            play->Tap(BlockWith(now, letter, true)["path"]);
            ++acceptedTaps;
            ExpectLetter(letter);
            ExpectCheck("Right", '3');
            if (Report()["current"] == "") break;
            WaitUntilAccepting();
        }
        // Questions count from 0, so this catches the second one, once per play.
        if (question["question"] == 1) {
            CatchTheFlight();
            Screenshot("flight");
        }
        play->Wait(2.5);
        // Counting before and after the tap shows the refusal on the spot, since an accepted tap
        // would add one jump.
        int jumps = Heard("Audio_FX/sfx_jump");
        play->Tap(question["blocks"][0]["path"]);
        EXPECT_EQ(Heard("Audio_FX/sfx_jump"), jumps);

        // A solved question is followed by its whole word spoken twice, after the last letter and
        // its "Right".
        expectedVoices.emplace_back("TTS/" + Word(question));
        expectedVoices.emplace_back("TTS/" + Word(question));
    }

    static std::string Word(const json& question) {
        std::string word;
        for (const auto& letter : question["quiz"]) word += letter.get<std::string>();
        return word;
    }

    // Leaves out music and effects such as the jump, which would upset the index-by-index
    // comparison with expectedVoices.
    std::vector<std::string> HeardVoices() const {
        std::vector<std::string> voices;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            if (entry.event == AudioLog::Event::OneShot &&
                (entry.clip.starts_with("Audio_FX/Voices/") || entry.clip.starts_with("TTS/")))
                voices.push_back(entry.clip);
        return voices;
    }

    int Heard(const std::string& clip) const {
        int count = 0;
        for (const auto& entry : AudioMixer::Instance().log.Entries())
            count += entry.event == AudioLog::Event::OneShot && entry.clip == clip;
        return count;
    }
};
}  // namespace

TEST_P(MissionPlay, EveryQuestionSolvedByTapsEndsTheMissionOnceWithTheRightVoices) {
    const PlayCase& c = GetParam();
    Place(c.mission);
    play->Wait(0.5);
    json start = Report();
    EXPECT_EQ(start["kind"], c.kind);
    EXPECT_EQ(start["remaining"], c.questions);
    Screenshot("question");

    // A tap on the board's picture says the question again.
    play->Tap(c.picture);
    // The first mission repeats just the given letter in the character's voice; the others repeat
    // the whole word.
    std::string given = start["quiz"][0];
    if (c.mission == 0)
        ExpectLetter(given);
    else
        expectedVoices.emplace_back("TTS/" + Word(start));

    int solved = 0;
    for (json question = Report(); !question["ended"].get<bool>(); question = Report()) {
        if (!question["accepting"].get<bool>()) {
            play->Wait(0.25);
            continue;
        }
        ASSERT_EQ(question["question"], solved);
        Solve(question);
        if (HasFatalFailure()) return;
        ++solved;
        // Stops the loop if the mission keeps asking questions and never reports its end.
        ASSERT_LE(solved, c.questions);
    }
    EXPECT_EQ(solved, c.questions);
    EXPECT_EQ(watcher->calls, 1);
    play->Wait(1.5);
    Screenshot("end");
    play->Wait(10);
    EXPECT_EQ(watcher->calls, 1);
    // One jump for each accepted tap, right or wrong, and none for those refused.
    EXPECT_EQ(Heard("Audio_FX/sfx_jump"), acceptedTaps);
    // The state machine has taken the character to its cheer.
    FigureView& body = *scene.FindObjectOfType<PimoController>()->skeleton_Pimo;
    EXPECT_EQ(body.Owner().GetComponent<Animator>()->CurrentStateName(), "Cheer");
    EXPECT_EQ(body.GetAnimationState().GetCurrent(0)->animation->name, "cheer");

    // The praise is picked during play, so its voice can be added to the list only now, as the
    // last one expected.
    int praise = scene.FindObjectOfType<SpeechBubble_Ending>()->PraiseIndex();
    std::string character = c.character;
    expectedVoices.emplace_back(Voice("Success/" + character + "/" + character + "_Success" + std::to_string(praise)));
    std::vector<std::string> heard = HeardVoices();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(heard.size(), expectedVoices.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        EXPECT_TRUE(std::regex_match(heard[i], expectedVoices[i])) << i << ": " << heard[i];
}

INSTANTIATE_TEST_SUITE_P(
    Missions, MissionPlay,
    ::testing::Values(PlayCase{"MatchInKorean", 0, "MATCH", "PIMO", 23, "Korean", 26, "Image_Letter"},
                      PlayCase{"MatchInEnglish", 0, "MATCH", "PIMO", 10, "English", 26, "Image_Letter"},
                      PlayCase{"WordHardInKorean", 1, "WORDHARD", "NUVA", 23, "Korean", 5, "Image_Quiz"},
                      PlayCase{"WordHardInEnglish", 1, "WORDHARD", "NUVA", 10, "English", 5, "Image_Quiz"},
                      PlayCase{"NumberInKorean", 2, "NUMBER", "KOBI", 23, "Korean", 10, "Image_Number"},
                      PlayCase{"NumberInIndonesian", 2, "NUMBER", "KOBI", 20, "English", 10, "Image_Number"},
                      PlayCase{"WordEasyInKorean", 3, "WORDEASY", "DALU", 23, "Korean", 6, "Image_Quiz"},
                      PlayCase{"WordEasyInEnglish", 3, "WORDEASY", "DALU", 10, "English", 6, "Image_Quiz"}),
    [](const auto& info) { return std::string(info.param.name); });
