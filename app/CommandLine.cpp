#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace {
template <class Number>
Number ParseWhole(const std::string& text, const std::string& option) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    return value;
}
}  // namespace

const char* CommandLine::Usage() {
    return "usage: pimo [--resources DIR] [--data-dir DIR] [--lang CODE] [--seed N] [--backend-config FILE]\n"
           "            [--mission N]\n"
           "       pimo --headless --script FILE|- [--resources DIR] [--data-dir DIR] [--lang CODE] [--seed N]\n"
           "            [--backend-config FILE] [--mission N]\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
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
        } else if (option == "--help" || option == "-h")
            line.help = true;
        else
            throw std::invalid_argument("unknown option \"" + option + "\"");
    }
    if (line.headless && !line.script && !line.help) throw std::invalid_argument("--headless needs --script FILE");
    if (line.script && !line.headless) throw std::invalid_argument("--script only runs with --headless");
    return line;
}
