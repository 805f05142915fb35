#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The server's answer to a remote configuration fetch:
// {"entries": {"key": "value", …}, "state": "UPDATE"}.
class ConfigAnswer {
public:
    enum class State {
        Update,    // `entries` are the published values
        NoChange,  // the values fetched before still hold
        Empty,     // nothing is published (no entries, or no template)
    };

    State state = State::Empty;
    std::map<std::string, std::string> entries;

    // std::nullopt with `error` set when the text is not an answer of that
    // shape: not JSON, an unknown state, or an entry that is not a string.
    static std::optional<ConfigAnswer> Parse(std::string_view body, std::string& error);
};
