/*
 * Checks how skeleton JSON becomes SkeletonData, both from text and through Resources. A table of
 * damaged texts runs through one parameterised test, which expects a null result and a single
 * error line naming the fault. Further tests load a polygon of the largest allowed size and the
 * shared test figure, and a fixture writes good and broken files into a temporary folder to try
 * loading by path. The log and the resource root are shared by the whole program, so the tests
 * clear the one before they look at it and put the other back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <list>
#include <string>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/engine_skeleton/TestFigure.h"
#include "tests/support/TempFolder.h"

namespace {
// One damaged text and a fragment that its error line must contain. Both are plain pointers that
// own nothing, so the characters have to live until the test has run; string literals do, and
// PolygonFigure keeps its texts for that reason.
struct DamagedCase {
    const char* json;
    const char* error;
};

class DamagedSkeletonJson : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSkeletonJson, GivesNullAndNamesTheFault) {
    Log::SetEcho(false);
    // Lines left by an earlier test would break the count of one below.
    Log::Clear();
    // No sprite resolver is needed, since none of the cases has a sprite attachment.
    EXPECT_EQ(SkeletonJson::Read(GetParam().json, "Figures/Bad", nullptr), nullptr);
    auto lines = Log::Lines();
    // Stops the test here if the count is wrong, because the checks below index the first line. It
    // also means that a fault is reported once, without follow-up errors.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, Log::Level::Error);
    EXPECT_NE(lines[0].text.find("Skeleton \"Figures/Bad\" is damaged"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(GetParam().error), std::string::npos) << lines[0].text;
}

// A convex polygon of that many points around a circle.
const char* PolygonFigure(int points) {
    // A list never moves its elements as it grows, so pointers from earlier calls stay valid. In a
    // vector, growth could move the strings, and short ones keep their characters inside the
    // object.
    static std::list<std::string> texts;  // the cases keep pointers into them
    std::string& text = texts.emplace_back();
    text = R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],)"
           R"( "attachments": {"s": {"a": {"type": "polygon", "points": [)";
    for (int i = 0; i < points; ++i) {
        // The angle grows by equal parts and stops one part short of the full turn, so the first
        // point is not repeated at the end. With 256 points on a radius of 100, neighbours lie
        // about 2.45 apart, far more than the six decimals of to_string can blur.
        double angle = 6.283185307179586 * i / points;
        text += (i ? ", " : "") + std::to_string(100 * std::cos(angle)) + ", " + std::to_string(100 * std::sin(angle));
    }
    text += "]}}}}";
    return text.c_str();
}

// These pieces join with the raw strings beside them, as adjacent literals do. They carry no outer
// braces or commas, so each case has to supply those itself.
#define BONE R"("bones": [{"name": "root"}])"
#define SLOT R"("slots": [{"name": "s", "bone": "root"}])"
// Apart from its fault a case should stay well formed, or an earlier check would report something
// else. The oversized numbers come in two kinds: 1e10 fits a float but lies outside the limit,
// while 1e39 and -1e300 are beyond the float range of about 3.4e38 and must be caught as well. 257
// points is the first count over the polygon limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSkeletonJson,
    testing::Values(
        DamagedCase{"{ \"bones\": [", "parse error"}, DamagedCase{"", "parse error"},
        DamagedCase{"[1, 2]", "the file must be an object"}, DamagedCase{R"({"bones": []})", "no bones"},
        DamagedCase{R"({"bones": {"name": "root"}})", "\"bones\" must be an array"},
        DamagedCase{R"({"bones": [{"x": 1}]})", "missing \"name\""},
        DamagedCase{R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "unknown parent \"b\""},
        DamagedCase{R"({"bones": [{"name": "a"}, {"name": "a"}]})", "two bones named \"a\""},
        DamagedCase{R"({"bones": [{"name": "a", "x": "left"}]})", "\"x\" must be a number"},
        DamagedCase{R"({)" BONE R"(, "slots": [{"name": "s", "bone": "leg"}]})", "unknown bone \"leg\""},
        DamagedCase{R"({)" BONE R"(, "slots": [{"name": "s", "bone": "root", "color": "red"}]})", "bad colour \"red\""},
        DamagedCase{R"({)" BONE R"(, "slots": [{"name": "s", "bone": "root", "attachment": "a"}]})",
                    "slot \"s\" has no attachment \"a\""},
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"t": {}}})", "unknown slot \"t\""},
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"s": {"a": {"type": "star"}}}})",
                    "unknown type \"star\""},
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"s": {"a": {"type": "ellipse", "rx": 0, "ry": 3}}}})",
                    "\"s/a\": \"rx\" must be above 0"},
        DamagedCase{R"({)" BONE "," SLOT
                    R"(, "attachments": {"s": {"a": {"type": "polygon", "points": [0, 0, 1, 1, 1, 0, 0, 1]}}}})",
                    "cannot be filled"},
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"s": {"a": {"type": "polygon", "points": [0, 0, 1]}}}})",
                    "x, y pairs"},
        DamagedCase{R"({)" BONE R"(, "animations": {"go": {"bones": {"leg": {}}}}})",
                    "animation \"go\": unknown bone \"leg\""},
        DamagedCase{R"({)" BONE R"(, "animations": {"go": {"bones": {"root": {"spin": [{"time": 0}]}}}}})",
                    "unknown bone timeline \"spin\""},
        DamagedCase{R"({)" BONE R"(, "animations": {"go": {"bones": {"root": {"rotate": []}}}}})",
                    "needs an array of keys"},
        DamagedCase{R"({)" BONE
                    R"(, "animations": {"go": {"bones": {"root": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
                    "never go back"},
        DamagedCase{R"({)" BONE
                    R"(, "animations": {"go": {"bones": {"root": {"rotate": [{"time": 0, "curve": "bouncy"}]}}}}})",
                    "unknown curve \"bouncy\""},
        DamagedCase{R"({)" BONE "," SLOT
                    R"(, "animations": {"go": {"slots": {"s": {"attachment": [{"time": 0, "name": "x"}]}}}}})",
                    "slot \"s\" has no attachment \"x\""},
        DamagedCase{R"({)" BONE R"(, "animations": {"go": {"duration": -1}}})", "negative duration"},
        // Numbers no figure needs, which would overflow meshes and poses.
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"s": {"a": {"type": "ellipse", "rx": 1e10, "ry": 3}}}})",
                    "\"rx\" must lie within -100000 to 100000"},
        DamagedCase{R"({)" BONE "," SLOT R"(, "attachments": {"s": {"a": {"type": "ellipse", "rx": 1, "ry": 1e39}}}})",
                    "\"ry\" must lie within"},
        DamagedCase{
            R"({)" BONE "," SLOT
            R"(, "attachments": {"s": {"a": {"type": "roundedRect", "width": 4, "height": 4, "radius": 1e10}}}})",
            "\"radius\" must lie within"},
        DamagedCase{R"({)" BONE "," SLOT
                    R"(, "attachments": {"s": {"a": {"type": "polygon", "points": [0, 0, 1e39, 0, 0, 1]}}}})",
                    "\"points\" must lie within"},
        DamagedCase{R"({"bones": [{"name": "root", "scaleX": -1e300}]})", "\"scaleX\" must lie within"},
        DamagedCase{R"({)" BONE
                    R"(, "animations": {"go": {"bones": {"root": {"rotate": [{"time": 0, "value": 1e39}]}}}}})",
                    "\"value\" must lie within"},
        DamagedCase{PolygonFigure(257), "a polygon has at most 256 points"},
        DamagedCase{PolygonFigure(8000), "a polygon has at most 256 points"}));
#undef BONE
#undef SLOT

// The other side of the limit: 256 points still load, where the case with 257 is refused.
TEST(SkeletonJson, APolygonOfTheMostPointsLoads) {
    auto data = SkeletonJson::Read(PolygonFigure(256), "Figures/Round", nullptr);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->FindAttachment("s/a")->vertices.size(), 2 * 256u);  // solid and soft copies of the outline
}

TEST(SkeletonJson, ReadsTheTestFigure) {
    auto data = LoadTestFigure();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 3u);
    // Parents are held as indexes into the bone list. FindSlot on the data gives an index too,
    // unlike the one on Skeleton, which gives a pointer to the slot.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_EQ(data->FindSlot("hand"), 1);
    EXPECT_EQ(data->FindAnimation("curves")->duration, 3);  // the last key when no duration is given
    EXPECT_EQ(data->FindAnimation("wave")->duration, 1);
    EXPECT_EQ(data->FindAnimation("dance"), nullptr);
    auto round = data->FindAttachment("body", "round");
    ASSERT_TRUE(round);
    EXPECT_EQ(round->color, (Color{1, 0, 0, 1}));
}

class SkeletonResources : public testing::Test {
protected:
    TempFolder temp;
    // Refers into temp, so it has to be declared after it.
    const std::filesystem::path& root = temp.path;

    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        std::filesystem::create_directories(root / "Figures");
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything loads it.
        std::ofstream(root / "Figures/Good.json") << testFigureJson;
        // Breaks off inside the slots array, so the file exists but cannot be parsed.
        std::ofstream(root / "Figures/Broken.json") << R"({"bones": [{"name": "root"}], "slots": [)";
        Resources::SetRoot(root);
    }
    // The root outlives the test, and other tests in the program may load from the usual folder.
    void TearDown() override { Resources::SetRoot("resources"); }
};

TEST_F(SkeletonResources, LoadsByPathAndReportsMissingOrBrokenFiles) {
    auto good = Resources::Load<SkeletonData>("Figures/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->name, "Figures/Good");
    // Compares the shared pointers, so it asks for the very same object and not for an equal one.
    EXPECT_EQ(Resources::Load<SkeletonData>("Figures/Good"), good);  // cached

    EXPECT_EQ(Resources::Load<SkeletonData>("Figures/Broken"), nullptr);
    EXPECT_TRUE(Log::Contains("Skeleton \"Figures/Broken\" is damaged"));
    EXPECT_EQ(Resources::Load<SkeletonData>("Figures/Gone"), nullptr);
    EXPECT_TRUE(Log::Contains("Skeleton \"Figures/Gone\" not found"));
    // The path steps out of the root that SetUp has set, and the result is null although
    // "Figures/Good" itself loads.
    EXPECT_EQ(Resources::Load<SkeletonData>("../Figures/Good"), nullptr);
}
}  // namespace
