/*
 * Checks when the pictures of the next question's possible words gain and lose their pixels. SetUp
 * gives the quiz a worker that puts its jobs into a list, and the tests run that list at a moment
 * they choose: before the next question shows, or too late. IsDeferred() on the atlas textures
 * then tells whether a picture is without its pixels. Since the next word is drawn from those with
 * the following initial, several pictures are prepared and one is shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameCommands.h"
#include "app/HeadlessSession.h"
#include "content/SaveConstData.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "engine/ui/EventSystem.h"
#include "quiz/Quiz.h"
#include "scene/MissionTemplates.h"
#include "tests/missions/PlacedMission.h"
#include "tests/support/HeldWorker.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/TempFolder.h"

namespace {
using nlohmann::json;

// The easy words mission, its next question's pictures decoded on a worker
// the test runs by hand.
class NextPicturesTest : public ::testing::Test {
protected:
    TempFolder dataFolder;
    Engine engine;
    Scene& scene = engine.ActiveScene();
    std::unique_ptr<HeadlessSession> session;
    std::unique_ptr<ScriptFixture> play;
    // Nothing here runs until a test calls it, which puts the timing of the decoding in the test's
    // hands.
    std::vector<BackgroundWorker::Job> jobs;
    std::shared_ptr<SpriteAtlas> words;

    static void SetUpTestSuite() { RegisterGameCommands(); }

    void SetUp() override {
        Application::SetPersistentDataPath(dataFolder.path.string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        Log::SetEcho(false);
        Random::Seed(1);
        session = std::make_unique<HeadlessSession>(engine);
        play = std::make_unique<ScriptFixture>(session->Runner());
        words = Resources::Load<SpriteAtlas>("Atlas/Words");
        ASSERT_TRUE(words);

        EventSystem::Install(scene);
        Quiz& quiz = *PlaceMission(scene, 3).GetComponent<Quiz>();
        // The worker is set before Init, so the jobs queued as the quiz starts are held too.
        quiz.DecodeNextPicturesOn(std::make_unique<HeldWorker>(jobs));
        quiz.Init(Callback<>());
    }

    json Report() { return play->Run("quiz"); }

    // A single tap is enough where a word has one blank; the check at the end fails if another
    // letter is still wanted.
    void SolveTheQuestion() {
        for (int i = 0; i < 40 && !Report()["accepting"].get<bool>(); ++i) play->Wait(0.25);
        const json now = Report();
        for (const auto& block : now["blocks"])
            if (block["letter"] == now["current"]) {
                play->Tap(block["path"]);
                break;
            }
        ASSERT_EQ(Report()["current"], "") << now.dump();
    }

    // Goes through the atlas to the very textures whose deferred state the tests watch.
    std::vector<std::shared_ptr<Texture>> PicturesOfWordsStartingWith(char initial) {
        std::vector<std::shared_ptr<Texture>> pictures;
        for (std::string_view word : SaveConstData::Words)
            if (word.front() == initial) pictures.push_back(words->GetSprite(std::string(word))->texture);
        return pictures;
    }

    static std::string Word(const json& question) {
        std::string word;
        for (const auto& letter : question["quiz"]) word += letter.get<std::string>();
        return word;
    }
};
}  // namespace

TEST_F(NextPicturesTest, TheNextQuestionsPicturesHoldTheirPixelsBeforeItShowsOneAndTheOthersLetThemGo) {
    const json first = Report();
    // The words follow the alphabet by their first letter, so after one with 'a' comes one with
    // 'b'.
    const char nextInitial = static_cast<char>(Word(first).front() + 1);
    const std::vector<std::shared_ptr<Texture>> candidates = PicturesOfWordsStartingWith(nextInitial);
    ASSERT_GE(candidates.size(), 2u) << "the test wants a word passed over";
    // The exchange empties the list before the jobs run, so a job queued meanwhile does not
    // disturb the loop and the later count starts from zero.
    for (auto& job : std::exchange(jobs, {})) job();  // the blocks' outlines for the first tap
    play->Run("frames 1");
    for (const auto& picture : candidates) EXPECT_TRUE(picture->IsDeferred()) << "before the question is solved";

    SolveTheQuestion();
    // One job for each candidate: the word to come is not known yet, so all of them are prepared.
    ASSERT_EQ(jobs.size(), candidates.size());
    for (auto& job : std::exchange(jobs, {})) job();
    play->Run("frames 1");
    ASSERT_EQ(Word(Report()), Word(first)) << "the next question is not asked yet";
    for (const auto& picture : candidates) EXPECT_FALSE(picture->IsDeferred()) << picture->name;

    // Long enough to leave the solved question behind, which the check of the new initial
    // confirms.
    play->Wait(6);
    const json next = Report();
    ASSERT_EQ(Word(next).front(), nextInitial);
    const std::string shown = "Atlas/Words/" + Word(next);
    for (const auto& picture : candidates)
        EXPECT_EQ(picture->IsDeferred(), picture->name != shown) << picture->name << " with " << shown << " shown";
}

TEST_F(NextPicturesTest, PixelsComingBackOnceTheNextQuestionShowsAreDropped) {
    const char nextInitial = static_cast<char>(Word(Report()).front() + 1);
    // Clears the start-up jobs out of the way, so those held after the solving tap belong to the
    // next question.
    for (auto& job : std::exchange(jobs, {})) job();
    SolveTheQuestion();
    play->Wait(6);
    ASSERT_EQ(Word(Report()).front(), nextInitial);
    // The jobs finish only now, with the next question already up, so their pixels come too late
    // to be kept.
    for (auto& job : std::exchange(jobs, {})) job();
    play->Run("frames 1");
    const std::string shown = "Atlas/Words/" + Word(Report());
    for (const auto& picture : PicturesOfWordsStartingWith(nextInitial))
        if (picture->name != shown) {
            EXPECT_TRUE(picture->IsDeferred()) << picture->name;
        }
}
