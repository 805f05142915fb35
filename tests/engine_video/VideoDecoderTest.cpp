/*
 * Decodes short clips into a texture and compares the pixels with the known picture of each frame,
 * then checks that files the decoder cannot play are refused. The clip tests run once for each
 * file listed at the instantiation, with a fresh decoder opened in SetUp. The grey of the bottom
 * half tells which frame was delivered, and the texture's version tells whether it was written.
 * The refusal tests write bad files to a temporary directory and read the log for the reason.
 */
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"

namespace fs = std::filesystem;

namespace {

// The clips of tools/make-test-videos.sh: 64x48, 10 fps, 1 s; bars red,
// green, blue, white across the top half; the bottom half grey at 25 x frame.
const fs::path dataDir = "tests/engine_video/data";

// Red, green, blue and alpha, whichever order the frame's bytes are in.
std::array<int, 4> PixelAt(const Texture& texture, int x, int y) {
    // Rows follow each other without gaps, four bytes to a pixel. In a 64-wide frame, pixel (8,
    // 12) starts at byte (12 * 64 + 8) * 4 = 3104.
    const auto* p = &texture.rgba[(static_cast<std::size_t>(y) * texture.width + x) * 4];
    if (texture.order == Texture::Order::Bgra) return {p[2], p[1], p[0], p[3]};
    return {p[0], p[1], p[2], p[3]};
}

void ExpectColour(const Texture& texture, int x, int y, std::array<int, 3> rgb, const std::string& where) {
    const auto pixel = PixelAt(texture, x, y);
    // Video compression shifts colours a little, so 12 either way is allowed. Neighbouring frames
    // differ by 25 in grey, more than twice that, so no pixel value can pass for two frames.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], rgb[c], 12) << where << " channel " << c;
    EXPECT_EQ(pixel[3], 255) << where;
}

void ExpectFrame(const Texture& texture, int frame, const std::string& where) {
    // A failed ASSERT leaves this helper but not the test that called it. It comes before the
    // pixel checks because they index into a buffer of exactly this size.
    ASSERT_EQ(texture.width, 64) << where;
    ASSERT_EQ(texture.height, 48) << where;
    ASSERT_EQ(texture.rgba.size(), 64u * 48u * 4u) << where;
    // The samples are taken at the middle of each 16-pixel bar and of each half, away from edges
    // where compression mixes colours.
    ExpectColour(texture, 8, 12, {255, 0, 0}, where + ", red bar");
    ExpectColour(texture, 24, 12, {0, 255, 0}, where + ", green bar");
    ExpectColour(texture, 40, 12, {0, 0, 255}, where + ", blue bar");
    ExpectColour(texture, 56, 12, {255, 255, 255}, where + ", white bar");
    const int grey = 25 * frame;
    ExpectColour(texture, 32, 36, {grey, grey, grey}, where + ", frame grey");
}

class VideoDecoderClip : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The data path is relative, so the tests must run from the directory that contains
        // tests/. If opening fails here, the test body is not run.
        ASSERT_TRUE(decoder.Open(dataDir / GetParam())) << GetParam();
    }
    VideoDecoder decoder;
    Texture texture;
};

TEST_P(VideoDecoderClip, ReportsSizeLengthAndRate) {
    EXPECT_TRUE(decoder.IsOpen());
    EXPECT_EQ(decoder.Width(), 64);
    EXPECT_EQ(decoder.Height(), 48);
    EXPECT_NEAR(decoder.Duration(), 1.0, 0.01);
    EXPECT_NEAR(decoder.FrameRate(), 10.0, 0.01);
}

TEST_P(VideoDecoderClip, PlaysForwardToTheFrameShownAtEachTime) {
    // At 10 fps frame n is shown from n / 10 s until the next one starts, so 0.09 still shows
    // frame 0 and 0.45 shows frame 4. One decoder goes through the times in rising order, each
    // step continuing from the last.
    const struct {
        double seconds;
        int frame;
    } cases[] = {
        {-1.0, 0},  // before the start: the first frame
        {0.0, 0},  {0.09, 0}, {0.1, 1}, {0.3, 3}, {0.45, 4}, {0.5, 5}, {0.99, 9}, {1.0, 9},  // the end
        {5.0, 9},  // long after: the last frame stays
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(decoder.FrameAt(c.seconds, texture)) << c.seconds;
        ExpectFrame(texture, c.frame, "at " + std::to_string(c.seconds) + " s");
    }
}

TEST_P(VideoDecoderClip, GoingBackStartsOverAndShowsTheEarlierFrame) {
    ASSERT_TRUE(decoder.FrameAt(0.95, texture));
    ExpectFrame(texture, 9, "at 0.95 s");
    // Frame 2 lies behind the decoder's position, so it cannot be reached by reading on. The step
    // to 0.65 then shows that forward play still works after going back.
    ASSERT_TRUE(decoder.FrameAt(0.25, texture));
    ExpectFrame(texture, 2, "back at 0.25 s");
    ASSERT_TRUE(decoder.FrameAt(0.65, texture));
    ExpectFrame(texture, 6, "forward again at 0.65 s");
}

TEST_P(VideoDecoderClip, BumpsTheVersionOnlyForANewFrame) {
    ASSERT_TRUE(decoder.FrameAt(0.0, texture));
    const auto first = texture.version;
    ASSERT_TRUE(decoder.FrameAt(0.05, texture));
    EXPECT_EQ(texture.version, first) << "same frame, nothing to upload";
    ASSERT_TRUE(decoder.FrameAt(0.3, texture));
    // The step goes from frame 0 to frame 3, yet the version rises by one and not by three.
    EXPECT_EQ(texture.version, first + 1) << "frames skipped over are not written";

    Texture other;  // a texture that has not seen this frame yet gets it
    // The decoder already stands at this frame, so whether to write must depend on the texture
    // passed in and not only on the time.
    ASSERT_TRUE(decoder.FrameAt(0.3, other));
    ExpectFrame(other, 3, "second texture");
    EXPECT_EQ(other.version, 1u);
}

INSTANTIATE_TEST_SUITE_P(Clips, VideoDecoderClip, testing::Values("tiny.webm", "tiny.mp4", "tiny-no-length.webm"),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "tiny-no-length.webm" becomes "tiny_no_length_webm". The
                             // results must also stay distinct.
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

class VideoDecoderRefuses : public testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        // The random suffix keeps test runs going on at the same time out of each other's
        // directories.
        tempDir = fs::temp_directory_path() / ("pimo-video-" + std::to_string(std::random_device{}()));
        fs::create_directories(tempDir);
    }
    void TearDown() override { fs::remove_all(tempDir); }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = tempDir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller gets the path. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path tempDir;
};

TEST_F(VideoDecoderRefuses, FilesItCannotPlayWithALogLineAndNoFrame) {
    // The fixed seed gives the same garbage on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string garbage(64 * 1024, '\0');
    for (char& byte : garbage) byte = static_cast<char>(random());

    // The first four are no usable container at all and share one reason. The last two are refused
    // for what they hold, the codec or the frame size, and the log must say which.
    const struct {
        fs::path file;
        std::string reason;  // part of the log line
    } cases[] = {
        {tempDir / "missing.webm", "not a readable WebM or MP4 file"},
        {Write("garbage.webm", garbage), "not a readable WebM or MP4 file"},
        {Write("notes.webm", "These are not the frames you are looking for.\n"), "not a readable WebM or MP4 file"},
        {Write("empty.mp4", ""), "not a readable WebM or MP4 file"},
        {dataDir / "tiny-vp8.webm", "the codec is vp8"},
        {dataDir / "too-wide.webm", "frame size 4112x16"},
    };
    for (const auto& c : cases) {
        Log::Clear();
        VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(c.file)) << c.file;
        EXPECT_FALSE(decoder.IsOpen()) << c.file;
        EXPECT_EQ(decoder.Width(), 0) << c.file;
        EXPECT_EQ(decoder.Duration(), 0.0) << c.file;
        Texture texture;
        // A closed decoder gives no frame and leaves the texture unwritten, with its version still
        // 0.
        EXPECT_FALSE(decoder.FrameAt(0.0, texture)) << c.file;
        EXPECT_EQ(texture.version, 0u) << c.file;
        const auto lines = Log::Lines();
        // Exactly one line is expected for Open and FrameAt together, so FrameAt on a closed
        // decoder must not log. The ASSERT also guards the lines[0] reads below.
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_EQ(lines[0].level, Log::Level::Error) << c.file;
        EXPECT_NE(lines[0].text.find(c.file.string()), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.reason), std::string::npos) << lines[0].text;
    }
}

// The process's largest address space so far, in kB.
long PeakVirtualKb() {
    // Linux lists one value per line here. The loop reads the first word of a line and skips the
    // rest until it meets the peak entry; if the file cannot be read, the result stays 0.
    std::ifstream status("/proc/self/status");
    std::string key;
    long kb = 0;
    while (status >> key && key != "VmPeak:") status.ignore(1 << 16, '\n');
    status >> kb;
    return kb;
}

// A 972-byte MP4 (found by the video fuzz target) whose sync-sample table
// claims 440 million entries: FFmpeg would set aside 1.7 GB for them first.
TEST_F(VideoDecoderRefuses, AFileClaimingHugeTablesGetsNoHugeBlock) {
    // The peak never falls, so it records even a block that was freed again before Open returned,
    // or reserved and never touched. The difference counts growth beyond the earlier peak, and the
    // limit of 512 * 1024 kB is 512 MB.
    const long before = PeakVirtualKb();
    VideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(dataDir / "huge-sync-table.mp4"));
    // SetUp emptied the log, so a match can only come from this Open.
    EXPECT_TRUE(Log::Contains("huge-sync-table.mp4\" cannot be played")) << "refused with a log line";
    EXPECT_LT(PeakVirtualKb() - before, 512 * 1024) << "kB of address space taken while opening";
}

TEST_F(VideoDecoderRefuses, AFailedOpenClosesWhatWasOpenBefore) {
    VideoDecoder decoder(dataDir / "tiny.webm");
    ASSERT_TRUE(decoder.IsOpen());
    // The decoder holds a playable clip at this point. A failed Open must not leave that clip in
    // place, so the width drops from 64 to 0.
    EXPECT_FALSE(decoder.Open(tempDir / "missing.webm"));
    EXPECT_FALSE(decoder.IsOpen());
    EXPECT_EQ(decoder.Width(), 0);
}

}  // namespace
