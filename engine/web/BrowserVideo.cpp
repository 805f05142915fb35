// Video in the web build: the browser's own <video> element decodes, behind
// the same VideoStream the desktop's FFmpeg module hands out. The page makes
// an element for each video of the resources while the game loads (see
// web/page.js), so its length and size are known when the player opens it;
// each frame the element's picture is read into the texture.
#include <emscripten.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/video/VideoCodecModule.h"

namespace {

// clang-format off
// The prepared element for `file` (by file name), or -1 when there is none
// or its length is not known.
EM_JS(int, FindVideo, (const char* file, double* facts), {
    const name = UTF8ToString(file).split("/").pop();
    const videos = Module.pimoVideos || [];
    const index = videos.findIndex((video) => video.dataset.file === name);
    if (index < 0 || !(videos[index].duration > 0) || !videos[index].videoWidth) return -1;
    const video = videos[index];
    HEAPF64[facts >> 3] = video.duration;
    HEAPF64[(facts >> 3) + 1] = video.videoWidth;
    HEAPF64[(facts >> 3) + 2] = video.videoHeight;
    return index;
});

// Keeps the element playing near `seconds` and copies its picture into
// `pixels` (width x height RGBA). 1 when a new picture was written.
EM_JS(int, ReadVideoFrame, (int index, double seconds, unsigned char* pixels, int width, int height), {
    const video = Module.pimoVideos[index];
    if (video.paused && !video.ended) video.play().catch(() => {});
    if (Math.abs(video.currentTime - seconds) > 0.25) video.currentTime = seconds;
    if (video.readyState < 2) return 0;
    const canvas = video.pimoCanvas || (video.pimoCanvas = new OffscreenCanvas(width, height));
    const context = canvas.getContext("2d", { willReadFrequently: true });
    if (video.pimoShown === video.currentTime) return 0;
    video.pimoShown = video.currentTime;
    context.drawImage(video, 0, 0, width, height);
    HEAPU8.set(context.getImageData(0, 0, width, height).data, pixels);
    return 1;
});

EM_JS(void, StopVideo, (int index), {
    const video = Module.pimoVideos[index];
    video.pause();
    video.currentTime = 0;
    video.pimoShown = undefined;
});
// clang-format on

class BrowserVideoStream : public VideoStream {
public:
    BrowserVideoStream(int index, double duration, int width, int height)
        : index(index), duration(duration), width(width), height(height) {}
    ~BrowserVideoStream() override { StopVideo(index); }

    int Width() const override { return width; }
    int Height() const override { return height; }
    double Duration() const override { return duration; }
    double FrameRate() const override { return 0.0; }

    bool FrameAt(double seconds, Texture& out) override {
        if (out.width != width || out.height != height) {
            out = Texture(width, height);
            out.opaque = true;
        }
        if (ReadVideoFrame(index, seconds, out.rgba.data(), width, height)) ++out.version;
        return true;
    }

private:
    int index;
    double duration;
    int width;
    int height;
};
// What the desktop's module exports as "OpenVideoStream", done by the page.
VideoStream* OpenBrowserVideo(const char* file, int maxSide, VideoErrorReport report) {
    double facts[3] = {};
    const int index = FindVideo(file, facts);
    if (index < 0) {
        report(std::string("The video \"") + file + "\" was not prepared by the page");
        return nullptr;
    }
    const int width = static_cast<int>(facts[1]), height = static_cast<int>(facts[2]);
    if (width > maxSide || height > maxSide) {
        report(std::string("The video \"") + file + "\" is larger than " + std::to_string(maxSide) + " pixels");
        return nullptr;
    }
    return new BrowserVideoStream(index, facts[0], width, height);
}

void ReportToLog(const std::string& line) { Log::Error(line); }
}  // namespace

// The browser decodes: there is no module to load, and nothing holds one.
VideoCodecModule::VideoCodecModule(std::shared_ptr<LoadableModule> library)
    : library(std::move(library)), open(&OpenBrowserVideo) {}

VideoCodecModule::~VideoCodecModule() = default;

std::shared_ptr<VideoCodecModule> VideoCodecModule::Load() {
    return std::shared_ptr<VideoCodecModule>(new VideoCodecModule(nullptr));
}

std::shared_ptr<VideoCodecModule> VideoCodecModule::Acquire() { return Load(); }

bool VideoCodecModule::IsLoaded() { return true; }

std::unique_ptr<VideoStream> VideoCodecModule::Open(const std::filesystem::path& file, int maxSide) const {
    return std::unique_ptr<VideoStream>(open(file.c_str(), maxSide, &ReportToLog));
}
