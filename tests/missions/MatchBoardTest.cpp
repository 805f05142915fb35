#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "engine/time/Random.h"
#include "engine/ui/EventSystem.h"
#include "quiz/Quiz.h"
#include "scene/MissionTemplates.h"
#include "tests/missions/PlacedMission.h"

// Whichever case the quiz draws to give, the given letter stands on the left
// of the board and the blank for its other case on the right.
TEST(MatchBoard, TheGivenLetterStaysLeftOfItsBlankForBothCases) {
    Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
    Log::SetEcho(false);
    std::set<bool> givenUpper;
    for (unsigned seed = 1; seed <= 16 && givenUpper.size() < 2; ++seed) {
        Random::Seed(seed);
        Engine engine;
        Scene& scene = engine.ActiveScene();
        EventSystem::Install(scene);
        Quiz& quiz = *PlaceMission(scene, 0).GetComponent<Quiz>();
        quiz.Init({});
        scene.Advance(0.5);
        std::string given = quiz.CurrentView().quiz.at(0);
        givenUpper.insert(std::isupper(static_cast<unsigned char>(given[0])) != 0);
        float letter = scene.Find("Image_Letter")->Transform().WorldCenter().x;
        float blank = scene.Find("Blank_0")->Transform().WorldCenter().x;
        EXPECT_LT(letter + 300, blank) << "given " << given << ", seed " << seed;
    }
    EXPECT_EQ(givenUpper.size(), 2u) << "both cases given in the seeds tried";
}
