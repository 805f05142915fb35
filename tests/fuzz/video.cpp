// Video files, written to disk as the player reads them, then played forward and back.
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/video/VideoDecoder.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    const auto file = FuzzFolder() / "clip.webm";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the decoder opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    VideoDecoder decoder;
    if (!decoder.Open(file)) return 0;
    if (decoder.Width() <= 0 || decoder.Height() <= 0 || decoder.Width() > VideoDecoder::maxSide ||
        decoder.Height() > VideoDecoder::maxSide)
        std::abort();
    Texture frame;
    // The step from 2.0 to 0.2 asks for an earlier moment with the same decoder and frame. A call
    // that returns false is not checked; otherwise the frame must hold four bytes a pixel, 16 for
    // a 2 by 2 picture.
    for (double seconds : {0.0, 0.1, 0.5, 2.0, 0.2, 30.0})
        if (decoder.FrameAt(seconds, frame) &&
            frame.rgba.size() != static_cast<std::size_t>(decoder.Width()) * decoder.Height() * 4)
            std::abort();
    return 0;
}
