/*
 * Turns the program's arguments into a CommandLine, or throws std::invalid_argument with a message
 * naming what is wrong. Parse first reads the options one by one, checking each value by itself
 * through ParseWhole and ParseMissions. Only after the last argument does it check which options
 * may go together, so their order on the command line does not matter. When several rules are
 * broken, the first check to fail decides the message.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace {
// Accepts the text only if from_chars uses all of it. So "12x", an empty text, a leading space or
// plus sign and a number too large for the type are refused, and so is "-1" when the type is
// unsigned.
template <class Number>
Number ParseWhole(const std::string& text, const std::string& option) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

// A long run, not an endless one.
constexpr int MostMissions = 10000;
}  // namespace

// Cuts the text at its commas and keeps order and repeats: "0,2" gives 0 then 2, and "1,1" plays
// mission 1 twice. An empty item is refused, so "0," and "" both throw and a returned list is
// never empty.
std::vector<int> CommandLine::ParseMissions(const std::string& text) {
    if (text == "all") return {0, 1, 2, 3};
    std::vector<int> missions;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int number = -1;
        auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() || number < 0 || number > 3)
            throw std::invalid_argument(
                "--missions needs \"all\" or mission numbers 0 to 3 separated by commas, not \"" + text + "\"");
        missions.push_back(number);
        if (comma == std::string::npos) return missions;
        // After a trailing comma this equals the text's length, which substr still accepts; it
        // yields the empty item that is refused above.
        start = comma + 1;
    }
}

const char* CommandLine::Usage() {
    return "usage: pimo [--resources DIR] [--data-dir DIR] [--lang CODE] [--seed N] [--backend-config FILE]\n"
           "            [--mission N] [--startup-report | --frame-rate-report | --frame-report]\n"
           "       pimo --mission N --mission-report [--data-dir DIR] ...\n"
           "       pimo --headless --script FILE|- [--resources DIR] [--data-dir DIR] [--lang CODE] [--seed N]\n"
           "            [--backend-config FILE] [--mission N]\n"
           "       pimo [--headless] --autoplay [--missions all|N,N...] [--count N] [--shots DIR] [--random-taps]\n"
           "            [--seed N] ...\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // A reference to this element, not to position i, so it still names the option after
        // value() has moved i on to the argument behind it.
        const std::string& option = arguments[i];
        // Takes the next argument whatever it looks like and steps over it, so the loop does not
        // read it as an option. In "--shots --headless" the folder is "--headless". Call it once
        // per option.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--headless")
            line.headless = true;
        else if (option == "--seed")
            line.seed = ParseWhole<std::uint64_t>(value(), option);
        else if (option == "--data-dir")
            line.dataDir = value();
        else if (option == "--lang")
            line.language = ParseWhole<std::int32_t>(value(), option);
        else if (option == "--script")
            line.script = value();
        else if (option == "--resources")
            line.resources = value();
        else if (option == "--backend-config")
            line.backendConfig = value();
        else if (option == "--mission") {
            line.mission = ParseWhole<int>(value(), option);
            if (*line.mission < 0 || *line.mission > 3) throw std::invalid_argument("--mission needs 0, 1, 2 or 3");
        } else if (option == "--autoplay")
            line.autoplay = true;
        else if (option == "--missions")
            line.missions = ParseMissions(value());
        else if (option == "--count") {
            line.count = ParseWhole<int>(value(), option);
            if (*line.count < 1 || *line.count > MostMissions)
                throw std::invalid_argument("--count needs 1 to " + std::to_string(MostMissions) + " missions");
        } else if (option == "--shots") {
            line.shots = value();
            if (line.shots->empty()) throw std::invalid_argument("--shots needs a folder");
        } else if (option == "--random-taps")
            line.randomTaps = true;
        else if (option == "--startup-report")
            line.startupReport = true;
        else if (option == "--frame-rate-report")
            line.frameRateReport = true;
        else if (option == "--frame-report")
            line.frameReport = true;
        else if (option == "--mission-report")
            line.missionReport = true;
        else if (option == "--help" || option == "-h")
            line.help = true;
        else
            throw std::invalid_argument("unknown option \"" + option + "\"");
    }
    if (line.autoplay && line.script)
        throw std::invalid_argument("--autoplay plays without a script: give one of them");
    if (line.autoplay && line.mission) throw std::invalid_argument("--autoplay starts from the lobby: drop --mission");
    // The optionals are tested for being given, not for their contents, so even a count equal to
    // the default is refused without --autoplay.
    if (!line.autoplay && (line.missions || line.count || line.shots || line.randomTaps))
        throw std::invalid_argument("--missions, --count, --shots and --random-taps only go with --autoplay");
    // A request for help is let through here, so "--headless --help" is not an error.
    if (line.headless && !line.script && !line.autoplay && !line.help)
        throw std::invalid_argument("--headless needs --script FILE or --autoplay");
    if (line.startupReport && (line.headless || line.mission || line.autoplay))
        throw std::invalid_argument("--startup-report times a window run from the splash to the lobby");
    if (line.frameRateReport && (line.headless || line.mission || line.startupReport))
        throw std::invalid_argument("--frame-rate-report counts the frames of a window run's lobby, on its own");
    if (line.frameReport && (line.headless || line.autoplay || line.startupReport || line.frameRateReport))
        throw std::invalid_argument("--frame-report times the frames of a window run, on its own");
    // Only --frame-report needs naming here. The startup and frame rate reports refuse --mission
    // above, and so does --autoplay, while this report requires it.
    if (line.missionReport && (!line.mission || line.headless || line.frameReport))
        throw std::invalid_argument("--mission-report plays a window run's --mission by itself, on its own");
    // Also keeps scripts away from the four reports: each of them refuses --headless, so a report
    // with --script fails either there or here.
    if (line.script && !line.headless) throw std::invalid_argument("--script only runs with --headless");
    return line;
}
