#pragma once
#include <filesystem>
#include <memory>

#include "engine/video/VideoStream.h"

class LoadableModule;

// The video decoder lives in a module of its own, "libpimo-video.so", with
// FFmpeg and the hundred-odd libraries behind it: mapping those costs a good
// part of the start-up and tens of MB, for a video shown once at launch. So
// it is loaded when a video opens and unloaded once nothing holds it. Any
// thread may use it.
class VideoCodecModule {
public:
    VideoCodecModule(const VideoCodecModule&) = delete;
    VideoCodecModule& operator=(const VideoCodecModule&) = delete;
    ~VideoCodecModule();

    // The loaded module, loading it now when nothing holds it. Null, with the
    // reason logged, when it cannot be loaded.
    static std::shared_ptr<VideoCodecModule> Acquire();
    // Whether the module is in the process now.
    static bool IsLoaded();

    // Null when the file cannot be played (the reason is logged). The stream
    // must be gone before the module is released.
    std::unique_ptr<VideoStream> Open(const std::filesystem::path& file, int maxSide) const;

private:
    explicit VideoCodecModule(std::shared_ptr<LoadableModule> library);
    static std::shared_ptr<VideoCodecModule> Load();

    std::shared_ptr<LoadableModule> library;
    OpenVideoStreamFunction open;
};
