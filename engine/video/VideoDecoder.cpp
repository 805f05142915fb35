/*
 * Pairs a stream with the module whose code it runs: Open takes both, and Close and the moves keep
 * the stream from outliving its module.
 */
#include "engine/video/VideoDecoder.h"

#include <utility>

#include "engine/video/VideoCodecModule.h"

VideoDecoder::VideoDecoder() = default;

VideoDecoder::VideoDecoder(const std::filesystem::path& file) { Open(file); }

VideoDecoder::~VideoDecoder() { Close(); }

VideoDecoder::VideoDecoder(VideoDecoder&& other) noexcept
    : module(std::move(other.module)), stream(std::move(other.stream)) {}

VideoDecoder& VideoDecoder::operator=(VideoDecoder&& other) noexcept {
    if (this != &other) {
        // Without this the module would be replaced first, while the old stream still needs its
        // code.
        Close();
        module = std::move(other.module);
        stream = std::move(other.stream);
    }
    return *this;
}

bool VideoDecoder::Open(const std::filesystem::path& file) {
    Close();
    auto loadedModule = VideoCodecModule::Acquire();
    if (!loadedModule) return false;
    stream = loadedModule->Open(file, maxSide);
    // A failed open does not keep the module, which goes with the local pointer unless someone
    // else holds it.
    if (stream) module = std::move(loadedModule);
    return stream != nullptr;
}

void VideoDecoder::Close() {
    stream.reset();  // before the module that holds its code
    module.reset();
}
