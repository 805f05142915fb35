#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The local copy of one database node, kept up to date by the events of its
// stream: a "put" replaces the value at a path below the node (null removes
// it), a "patch" replaces several children of a path at once. As in the
// database, a value with no children does not exist: removing the last
// child of an object removes the object.
class DatabaseNode {
public:
    // `data` is the event's data text: {"path": "/a/b", "data": …}. False
    // (and the node unchanged) when it is not of that shape or, for a patch,
    // when the data is not an object.
    bool ApplyPut(std::string_view data);
    bool ApplyPatch(std::string_view data);

    // The node's JSON text, std::nullopt while the node does not exist.
    std::optional<std::string> Json() const;

private:
    void Set(std::string_view path, const nlohmann::json& value);

    nlohmann::json value;  // null = absent
};
