#pragma once
#include <filesystem>
#include <memory>

#include "engine/resources/Texture.h"
#include "engine/video/VideoStream.h"

class VideoCodecModule;

// Decodes a WebM/VP9 or MP4/H.264 file into RGBA textures, made for forward
// playback: a player calls FrameAt(clock time) every frame and the decoder
// reads only as far as that time. Going back in time starts over from the
// beginning of the file. Any failure is logged and leaves the decoder closed
// (or, mid-file, showing the last good frame); nothing throws. The decoding
// itself is done by the video module, held while a file is open.
class VideoDecoder {
public:
    // Either side larger than this is refused, so a hostile file cannot make
    // us allocate frames without bound.
    static constexpr int maxSide = 4096;

    VideoDecoder();
    explicit VideoDecoder(const std::filesystem::path& file);
    ~VideoDecoder();
    VideoDecoder(VideoDecoder&&) noexcept;
    VideoDecoder& operator=(VideoDecoder&&) noexcept;

    // Closes what was open, then opens `file`. False when it cannot be played.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const { return stream != nullptr; }

    int Width() const { return stream ? stream->Width() : 0; }
    int Height() const { return stream ? stream->Height() : 0; }
    double Duration() const { return stream ? stream->Duration() : 0.0; }    // seconds
    double FrameRate() const { return stream ? stream->FrameRate() : 0.0; }  // per second, 0 when the file does not say

    // Puts the frame shown at `seconds` into `out` (Width x Height). Its pixels
    // are rewritten and its version bumped only when that frame is not what
    // the last call already wrote there, so keep passing the same texture.
    // Before the first frame's time the first frame shows, past the end the
    // last one stays. False when no frame can be shown.
    bool FrameAt(double seconds, Texture& out) { return stream && stream->FrameAt(seconds, out); }

private:
    // The stream's code is in the module: it goes first.
    std::shared_ptr<VideoCodecModule> module;
    std::unique_ptr<VideoStream> stream;
};
