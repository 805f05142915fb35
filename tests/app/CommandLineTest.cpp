#include <gtest/gtest.h>

#include <stdexcept>

#include "app/CommandLine.h"

TEST(CommandLineTest, ReadsEveryOption) {
    auto line = CommandLine::Parse({"--headless", "--seed", "7", "--data-dir", "/tmp/d", "--lang", "23", "--script",
                                    "-", "--resources", "res", "--backend-config", "b.json", "--mission", "2"});
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.seed, 7u);
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_EQ(line.language, 23);
    EXPECT_EQ(line.script, "-");
    EXPECT_EQ(line.resources, "res");
    EXPECT_EQ(line.backendConfig, "b.json");
    EXPECT_EQ(line.mission, 2);
    EXPECT_FALSE(CommandLine::Parse({}).headless);
    EXPECT_TRUE(CommandLine::Parse({"--startup-report"}).startupReport);
    EXPECT_TRUE(CommandLine::Parse({"--frame-rate-report"}).frameRateReport);
    EXPECT_TRUE(CommandLine::Parse({"--frame-report", "--mission", "1"}).frameReport);
    EXPECT_TRUE(CommandLine::Parse({"--mission", "3", "--mission-report"}).missionReport);
}

TEST(CommandLineTest, RefusesWhatItCannotRun) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},             // no value
        {"--seed", "x"},        // not a number
        {"--lang", "23x"},      // trailing garbage
        {"--headless"},         // nothing to run
        {"--script", "a.txt"},  // a script needs --headless
        {"--backend-config"},   // no value
        {"--fullscreen"},       // unknown
        {"--mission", "4"},     // no such mission
        {"--mission", "-1"},
        {"--autoplay", "--script", "-"},                // a script needs --headless
        {"--headless", "--autoplay", "--script", "-"},  // one way to play at a time
        {"--headless", "--autoplay", "--missions", "4"},
        {"--headless", "--autoplay", "--missions", "0,,2"},
        {"--headless", "--autoplay", "--missions", "1,"},
        {"--headless", "--autoplay", "--missions", "one"},
        {"--headless", "--autoplay", "--count", "0"},
        {"--headless", "--autoplay", "--count", "10001"},
        {"--headless", "--autoplay", "--shots", ""},
        {"--headless", "--script", "-", "--count", "3"},  // only with --autoplay
        {"--headless", "--script", "-", "--random-taps"},
        {"--headless", "--autoplay", "--mission", "2"},     // autoplay starts from the lobby
        {"--headless", "--autoplay", "--startup-report"},   // start-up is timed in a window
        {"--autoplay", "--startup-report"},                 // of the game, not the autoplay
        {"--mission", "1", "--startup-report"},             // and from the splash
        {"--headless", "--frame-rate-report"},              // frames reach a screen only in a window
        {"--startup-report", "--frame-rate-report"},        // each report quits the game
        {"--headless", "--script", "-", "--frame-report"},  // frames are timed as a window shows them
        {"--frame-report", "--startup-report"},
        {"--mission-report"},                                                   // it plays a mission
        {"--headless", "--script", "-", "--mission", "3", "--mission-report"},  // in real time, in a window
        {"--mission", "3", "--mission-report", "--frame-report"},
    };
    for (const auto& arguments : bad) EXPECT_THROW(CommandLine::Parse(arguments), std::invalid_argument);
}

TEST(CommandLineTest, ReadsTheAutoplayOptions) {
    auto line = CommandLine::Parse({"--headless", "--autoplay", "--missions", "0,2", "--count", "10", "--shots", "s"});
    EXPECT_TRUE(line.autoplay);
    EXPECT_EQ(line.missions, (std::vector<int>{0, 2}));
    EXPECT_EQ(line.count, 10);
    EXPECT_EQ(line.shots, "s");
    EXPECT_FALSE(line.randomTaps);
    EXPECT_TRUE(CommandLine::Parse({"--headless", "--autoplay", "--random-taps"}).randomTaps);
    EXPECT_EQ(CommandLine::Parse({"--headless", "--autoplay", "--missions", "all"}).missions,
              (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(CommandLine::Parse({"--headless", "--autoplay"}).missions);
    auto windowed = CommandLine::Parse({"--autoplay", "--missions", "3", "--shots", "s"});
    EXPECT_TRUE(windowed.autoplay) << "the autoplay plays in a window too";
    EXPECT_FALSE(windowed.headless);
}
