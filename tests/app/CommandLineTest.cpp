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
}

TEST(CommandLineTest, RefusesWhatItCannotRun) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed"},                                   // no value
        {"--seed", "x"},                              // not a number
        {"--lang", "23x"},                            // trailing garbage
        {"--headless"},                               // nothing to run
        {"--script", "a.txt"},                        // a script needs --headless
        {"--backend-config"},                         // no value
        {"--fullscreen"},                             // unknown
        {"--mission", "4"},                           // no such mission
        {"--mission", "-1"},
    };
    for (const auto& arguments : bad) EXPECT_THROW(CommandLine::Parse(arguments), std::invalid_argument);
}
