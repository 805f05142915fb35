/*
 * Turns the catalogue's JSON text into entries, all or nothing. A value of the wrong kind throws
 * NotConvertible, which FromJson catches and turns into an empty result with its reason. No
 * exception of this kind leaves the file.
 */
#include "online/FBDB_DATAS.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

struct NotConvertible {
    std::string why;
};

std::string Member(const json& object, const char* name) {
    auto found = object.find(name);
    if (found == object.end() || found->is_null()) return "";
    if (!found->is_string()) throw NotConvertible{"\"" + std::string(name) + "\" is not a string"};
    return found->get<std::string>();
}

}  // namespace

std::optional<FBDB_DATAS> FBDB_DATAS::FromJson(const std::optional<std::string>& text, std::string* error) {
    if (!text) return std::nullopt;
    // With exceptions off, malformed text gives a discarded value, which then fails the object
    // check below.
    const json root = json::parse(*text, nullptr, false);
    try {
        if (!root.is_object()) throw NotConvertible{"the document is not an object"};
        FBDB_DATAS document;
        auto list = root.find("datas");
        // An object without a list is a valid, empty catalogue, unlike absent text.
        if (list == root.end() || list->is_null()) return document;
        if (!list->is_array()) throw NotConvertible{"\"datas\" is not a list"};
        for (const json& entry : *list) {
            if (!entry.is_object()) throw NotConvertible{"an entry of \"datas\" is not an object"};
            document.datas.push_back({Member(entry, "thumbnail"), Member(entry, "url"), Member(entry, "bundleid")});
        }
        return document;
    } catch (const NotConvertible& failure) {
        if (error) *error = failure.why;
        return std::nullopt;
    }
}
