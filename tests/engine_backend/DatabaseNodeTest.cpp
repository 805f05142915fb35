/*
 * Replays the JSON bodies of put and patch events on a DatabaseNode and compares the value it then
 * holds with an expected text. The steps of a table row run in order on one node, so later steps
 * build on what earlier ones left. A second test sends bodies that must be refused and checks that
 * the value set before them survives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/DatabaseNode.h"

namespace {

struct Step {
    const char* type;  // "put" or "patch"
    std::string data;
};

struct NodeCase {
    const char* name;
    std::vector<Step> steps;
    // Compared as exact text, so spacing and key order count. A stored JSON string would carry its
    // quotes, so the bare word absent cannot be mistaken for a value.
    std::string expected;  // "absent" for no value
};

// Empty objects do not survive: putting null at /a/b in {"a":{"b":1},"c":2} empties "a", which
// then goes too and leaves {"c":2}. Arrays stay arrays while the path is an index that fits, such
// as 1 in [1]; a name such as x turns the positions into the keys "0" and "1".
const std::vector<NodeCase> nodeCases = {
    {"put at the root", {{"put", R"({"path":"/","data":{"a":1}})"}}, R"({"a":1})"},
    {"put null at the root",
     {{"put", R"({"path":"/","data":{"a":1}})"}, {"put", R"({"path":"/","data":null})"}},
     "absent"},
    {"put below the root",
     {{"put", R"({"path":"/","data":{"a":1}})"}, {"put", R"({"path":"/b/c","data":"x"})"}},
     R"({"a":1,"b":{"c":"x"}})"},
    {"put into a node that did not exist", {{"put", R"({"path":"/a","data":true})"}}, R"({"a":true})"},
    {"removing the last child removes the parent",
     {{"put", R"({"path":"/","data":{"a":{"b":1},"c":2}})"}, {"put", R"({"path":"/a/b","data":null})"}},
     R"({"c":2})"},
    {"removing an absent child changes nothing",
     {{"put", R"({"path":"/","data":{"a":1}})"}, {"put", R"({"path":"/x/y","data":null})"}},
     R"({"a":1})"},
    {"patch replaces only the named children",
     {{"put", R"({"path":"/","data":{"a":1,"b":{"c":2,"d":3}}})"}, {"patch", R"({"path":"/b","data":{"c":9,"e":5}})"}},
     R"({"a":1,"b":{"c":9,"d":3,"e":5}})"},
    {"patch with deeper keys and removals",
     {{"put", R"({"path":"/","data":{"a":{"x":1},"b":2}})"}, {"patch", R"({"path":"/","data":{"a/y":2,"b":null}})"}},
     R"({"a":{"x":1,"y":2}})"},
    {"arrays keep their shape when an element changes",
     {{"put", R"({"path":"/","data":{"datas":[{"url":"a"},{"url":"b"}]}})"},
      {"put", R"({"path":"/datas/1/url","data":"c"})"}},
     R"({"datas":[{"url":"a"},{"url":"c"}]})"},
    {"an element appended to an array",
     {{"put", R"({"path":"/","data":{"datas":[1]}})"}, {"put", R"({"path":"/datas/1","data":2})"}},
     R"({"datas":[1,2]})"},
    {"the last element removed from an array",
     {{"put", R"({"path":"/","data":{"datas":[1,2]}})"}, {"put", R"({"path":"/datas/1","data":null})"}},
     R"({"datas":[1]})"},
    {"a named child turns an array into an object",
     {{"put", R"({"path":"/","data":[1,2]})"}, {"put", R"({"path":"/x","data":3})"}},
     R"({"0":1,"1":2,"x":3})"},
    {"a value below a plain value replaces it",
     {{"put", R"({"path":"/","data":{"a":5}})"}, {"put", R"({"path":"/a/b","data":1})"}},
     R"({"a":{"b":1}})"},
    {"an empty object counts as absent", {{"put", R"({"path":"/","data":{}})"}}, "absent"},
};

TEST(DatabaseNode, AppliesPutsAndPatches) {
    for (const auto& test : nodeCases) {
        SCOPED_TRACE(test.name);
        DatabaseNode node;
        // Any type other than "put" is applied as a patch. A refused step ends the whole test, so
        // the rows after it do not run.
        for (const auto& step : test.steps)
            ASSERT_TRUE(std::string(step.type) == "put" ? node.ApplyPut(step.data) : node.ApplyPatch(step.data));
        EXPECT_EQ(node.Json().value_or("absent"), test.expected);
    }
}

TEST(DatabaseNode, RefusesMalformedEventsAndKeepsItsValue) {
    // A body without "data" is refused, whereas "data":null is a valid removal, so the two must be
    // told apart. The last body is well-formed JSON with a proper path, and is refused for its 200
    // nested arrays.
    const std::vector<std::string> malformed = {
        "",
        "not json",
        "[]",
        R"({"data":1})",
        R"({"path":1,"data":1})",
        R"({"path":"/"})",
        R"({"path":"/","data":)" + std::string(200, '[') + std::string(200, ']') + "}",
    };
    DatabaseNode node;
    ASSERT_TRUE(node.ApplyPut(R"({"path":"/","data":{"a":1}})"));
    for (const auto& data : malformed) {
        SCOPED_TRACE(data);
        EXPECT_FALSE(node.ApplyPut(data));
        EXPECT_FALSE(node.ApplyPatch(data));
    }
    // Kept out of the list because a put of 5 would be valid; only a patch needs an object of
    // children.
    EXPECT_FALSE(node.ApplyPatch(R"({"path":"/","data":5})"));
    // Read once after all the refusals, so a change made by any of them would show here.
    EXPECT_EQ(node.Json().value_or("absent"), R"({"a":1})");
}

}  // namespace
