#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ImageWriter.h"
#include "engine/render/PictureAsset.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/TextAsset.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/support/TempResources.h"

// A lost or damaged asset is never silent and never read again: the first
// load that fails writes one error line naming the path asked for, and the
// run remembers the failure however often the asset is asked for again.
namespace {
struct FailedLoad {
    const char* name;
    std::function<bool()> load;  // true when something came back
    const char* path;            // what the error line must name
};
void PrintTo(const FailedLoad& c, std::ostream* out) { *out << c.name; }

class FailedLoadTest : public ::testing::TestWithParam<FailedLoad> {
protected:
    Engine engine;
    TempResources resources;
};
}  // namespace

TEST_P(FailedLoadTest, WritesOneErrorLineNamingThePathHoweverOftenAsked) {
    for (const char* folder : {"Atlas", "Figures", "Audio_FX"})
        std::filesystem::create_directories(resources.folder / folder);
    // An atlas that loads: only its pictures can be missing.
    std::ofstream(resources.folder / "Atlas/Words.json") << R"({"image": "Words.png", "sprites": {}})";
    ASSERT_TRUE(ImageWriter::SavePNG(Texture(4, 4), resources.folder / "Atlas/Words.png"));
    // Damaged files: each would be read and refused again at every use.
    std::ofstream(resources.folder / "Atlas/Cut.json") << R"({"image": "Cut.png", "spri)";
    std::ofstream(resources.folder / "Figures/Cut.json") << R"({"skeleton": {"spine": "3.8"}, "bones": [{"na)";
    std::ofstream(resources.folder / "Audio_FX/cut.wav") << "RIFF....WAVEfmt ";
    Log::SetEcho(false);
    Log::Clear();

    for (int use = 0; use < 3; ++use) EXPECT_FALSE(GetParam().load()) << "use " << use;
    int lines = 0;
    for (const auto& line : Log::Lines())
        if (line.text.find(GetParam().path) != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << "log:\n"
                        << [] {
                               std::string all;
                               for (const auto& line : Log::Lines()) all += line.text + "\n";
                               return all;
                           }();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FailedLoadTest,
    ::testing::Values(
        FailedLoad{"Clip", [] { return Resources::Load<AudioClip>("Audio_FX/Voices/English/PIMO_a") != nullptr; },
                   "\"Audio_FX/Voices/English/PIMO_a\""},
        FailedLoad{"Picture", [] { return Resources::Load<PictureAsset>("Backgrounds/Background_9") != nullptr; },
                   "\"Backgrounds/Background_9\""},
        FailedLoad{"Text", [] { return Resources::Load<TextAsset>("Datas/letter-colours") != nullptr; },
                   "\"Datas/letter-colours\""},
        FailedLoad{"Atlas", [] { return Resources::Load<SpriteAtlas>("Atlas/Letters") != nullptr; },
                   "\"Atlas/Letters\""},
        FailedLoad{"PictureInAnAtlas",
                   [] {
                       auto atlas = Resources::Load<SpriteAtlas>("Atlas/Words");
                       return !atlas || atlas->GetSprite("apple") != nullptr;
                   },
                   "\"Atlas/Words/apple\""},
        FailedLoad{"DamagedAtlas", [] { return Resources::Load<SpriteAtlas>("Atlas/Cut") != nullptr; }, "Atlas/Cut"},
        FailedLoad{"DamagedFigure", [] { return Resources::Load<SkeletonData>("Figures/Cut") != nullptr; },
                   "\"Figures/Cut\""},
        FailedLoad{"DamagedClip", [] { return Resources::Load<AudioClip>("Audio_FX/cut") != nullptr; },
                   "\"Audio_FX/cut\""}),
    [](const auto& info) { return std::string(info.param.name); });
