#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What `pimo` was asked to do.
struct CommandLine {
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::int32_t> language;
    std::optional<std::string> script;  // "-" = standard input
    std::optional<std::string> resources;
    std::optional<std::string> backendConfig;  // the online services' settings file
    // Plays this mission (0..3) straight away instead of the usual scene.
    std::optional<int> mission;
    // Plays the game by itself, headless or in a window.
    bool autoplay = false;
    std::optional<std::vector<int>> missions;  // mission numbers, played in turn
    std::optional<int> count;                  // missions in all
    std::optional<std::string> shots;          // folder for a screenshot of every stage
    bool randomTaps = false;                   // stray taps and keys as well as the right ones
    // In a window: report when the first frame is shown and when the lobby
    // takes taps, then quit (bench/startup.sh reads it).
    bool startupReport = false;
    // In a window: report how many frames a second the idle lobby shows,
    // then quit (bench/paused.sh reads it).
    bool frameRateReport = false;
    // In a window: report the longest frames, to the lobby and after it,
    // when the game quits (bench/hostile.sh reads it).
    bool frameReport = false;
    // In a window, with --mission: play the mission by itself in real time,
    // report when it is won and, when the game quits, its longest frames
    // (bench/idle.sh and bench/frame-worst.sh read it).
    bool missionReport = false;
    bool help = false;

    // Throws std::invalid_argument with a message for the user.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    static const char* Usage();
    // "all", or mission numbers 0..3 separated by commas: "0,2".
    static std::vector<int> ParseMissions(const std::string& text);
};
