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
#include "tests/support/TempResources.h"

// A lost asset is never silent: each load that finds nothing writes one
// error line that names the path asked for.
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

TEST_P(FailedLoadTest, WritesOneErrorLineNamingThePath) {
    std::filesystem::create_directories(resources.folder / "Atlas");
    // An atlas that loads: only its pictures can be missing.
    std::ofstream(resources.folder / "Atlas/Words.json") << R"({"image": "Words.png", "sprites": {}})";
    ASSERT_TRUE(ImageWriter::SavePNG(Texture(4, 4), resources.folder / "Atlas/Words.png"));
    Log::SetEcho(false);
    Log::Clear();

    EXPECT_FALSE(GetParam().load());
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
    ::testing::Values(FailedLoad{"Clip",
                                 [] { return Resources::Load<AudioClip>("Audio_FX/Voices/English/PIMO_a") != nullptr; },
                                 "\"Audio_FX/Voices/English/PIMO_a\""},
                      FailedLoad{"Picture",
                                 [] { return Resources::Load<PictureAsset>("Backgrounds/Background_9") != nullptr; },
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
                                 "\"Atlas/Words/apple\""}),
    [](const auto& info) { return std::string(info.param.name); });
