/*
 * Checks a fetch answer and sorts it into one of three states, copying the entries only for an
 * update. The first member of the wrong kind ends the parse with an error text and no answer, so a
 * caller gets no partly filled entries.
 */
#include "engine/backend/ConfigAnswer.h"

#include <nlohmann/json.hpp>

std::optional<ConfigAnswer> ConfigAnswer::Parse(std::string_view body, std::string& error) {
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (!json.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    ConfigAnswer answer;
    auto state = json.find("state");
    if (state != json.end() && !state->is_string()) {
        error = "\"state\" is not a string";
        return std::nullopt;
    }
    auto entries = json.find("entries");
    const std::string stateName = state == json.end() ? "" : state->get<std::string>();
    // A missing or empty state is judged by the entries: {"entries": {}} counts as Update, {} as
    // Empty.
    if (stateName == "UPDATE" || (stateName.empty() && entries != json.end()))
        answer.state = State::Update;
    else if (stateName == "NO_CHANGE")
        answer.state = State::NoChange;
    else if (stateName == "EMPTY_CONFIG" || stateName == "NO_TEMPLATE" || stateName.empty())
        answer.state = State::Empty;
    else {
        error = "unknown state \"" + stateName + "\"";
        return std::nullopt;
    }
    if (answer.state != State::Update) return answer;
    // An update without entries is accepted and yields an empty map.
    if (entries == json.end()) return answer;
    if (!entries->is_object()) {
        error = "\"entries\" is not an object";
        return std::nullopt;
    }
    for (auto& [key, value] : entries->items()) {
        if (!value.is_string()) {
            error = "the entry \"" + key + "\" is not a string";
            return std::nullopt;
        }
        answer.entries[key] = value.get<std::string>();
    }
    return answer;
}
