/*
 * Applies put and patch events to a JSON tree held in memory. Both check the event's text first
 * and then go through Set, which splits the path and lets SetAt walk down, creating children where
 * a value needs them. On the way back up, parents left empty turn into null, which stands for
 * absence.
 */
#include "engine/backend/DatabaseNode.h"

#include <charconv>
#include <vector>

namespace {

using nlohmann::json;

// "/a//b/" gives a and b; "/" and "" give no segments, which means the node itself.
std::vector<std::string> Segments(std::string_view path) {
    std::vector<std::string> segments;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        if (!segment.empty()) segments.emplace_back(segment);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

// False, 0 and "" are real values, not absent ones.
bool IsAbsent(const json& node) { return node.is_null() || ((node.is_object() || node.is_array()) && node.empty()); }

// The whole segment must be digits: "12" gives 12, while "1a" and "-1" are names.
std::optional<std::size_t> Index(const std::string& segment) {
    std::size_t index = 0;
    auto [end, error] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    // Arrays stand for children keyed 0, 1, 2…; a huge key must not grow one.
    if (error != std::errc() || end != segment.data() + segment.size() || index > 100000) return std::nullopt;
    return index;
}

// An array whose child is addressed by a name becomes an object keyed by
// the indices, the way the database itself sees it.
void MakeObject(json& node) {
    // [5, null, 7] becomes {"0": 5, "2": 7}; a plain value such as 3 is dropped, since a node with
    // children has no value of its own.
    json object = json::object();
    if (node.is_array())
        for (std::size_t i = 0; i < node.size(); ++i)
            if (!node[i].is_null()) object[std::to_string(i)] = std::move(node[i]);
    node = std::move(object);
}

json* Child(json& node, const std::string& segment, bool create) {
    if (node.is_array()) {
        if (auto index = Index(segment)) {
            if (*index >= node.size()) {
                if (!create) return nullptr;
                while (node.size() <= *index) node.push_back(nullptr);
            }
            return &node[*index];
        }
    }
    if (!node.is_object()) {
        if (!create) return nullptr;
        MakeObject(node);
    }
    // operator[] would insert the missing key, so a removal must stop here.
    if (!create && !node.contains(segment)) return nullptr;
    return &node[segment];
}

// Only trailing gaps are cut, because erasing one in the middle would shift the later indices.
void Prune(json& node) {
    if (node.is_array())
        while (!node.empty() && IsAbsent(node.back())) node.erase(node.size() - 1);
    if (IsAbsent(node)) node = nullptr;
}

void SetAt(json& node, const std::vector<std::string>& segments, std::size_t depth, const json& value) {
    if (depth == segments.size()) {
        node = IsAbsent(value) ? json(nullptr) : value;
        return;
    }
    const bool removing = IsAbsent(value);
    // A removal creates nothing: if the path breaks off, there is nothing to remove. Removing /a/b
    // from {"a": {"b": 1}} erases b, a turns null and goes too, and the root ends as null.
    json* child = Child(node, segments[depth], !removing);
    if (!child) return;
    SetAt(*child, segments, depth + 1, value);
    if (IsAbsent(*child) && node.is_object())
        node.erase(segments[depth]);
    else if (IsAbsent(*child))
        *child = nullptr;
    Prune(node);
}

std::optional<json> ParseEvent(std::string_view data) {
    // The database nests at most 32 levels; far deeper text would only
    // exhaust the stack when the node is written out again.
    bool tooDeep = false;
    json event = json::parse(
        data,
        [&](int depth, json::parse_event_t, json&) {
            if (depth > 64) tooDeep = true;
            return true;
        },
        false);
    if (tooDeep || !event.is_object()) return std::nullopt;
    auto path = event.find("path");
    auto value = event.find("data");
    if (path == event.end() || !path->is_string() || value == event.end()) return std::nullopt;
    return event;
}

}  // namespace

void DatabaseNode::Set(std::string_view path, const json& newValue) { SetAt(value, Segments(path), 0, newValue); }

bool DatabaseNode::ApplyPut(std::string_view data) {
    auto event = ParseEvent(data);
    if (!event) return false;
    Set((*event)["path"].get<std::string>(), (*event)["data"]);
    return true;
}

bool DatabaseNode::ApplyPatch(std::string_view data) {
    auto event = ParseEvent(data);
    if (!event || !(*event)["data"].is_object()) return false;
    const std::string base = (*event)["path"].get<std::string>();
    // Keys may hold slashes themselves, since Set splits the joined path; a base of "/" only adds
    // an empty segment, which is skipped.
    for (auto& [key, child] : (*event)["data"].items()) Set(base + "/" + key, child);
    return true;
}

std::optional<std::string> DatabaseNode::Json() const {
    if (value.is_null()) return std::nullopt;
    return value.dump();
}
