#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/resources/Texture.h"

// Decodes a WebM/VP9 or MP4/H.264 file into RGBA textures, made for forward
// playback: a player calls FrameAt(clock time) every frame and the decoder
// reads only as far as that time. Going back in time starts over from the
// beginning of the file. Any failure is logged and leaves the decoder closed
// (or, mid-file, showing the last good frame); nothing throws.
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

    int Width() const { return width; }
    int Height() const { return height; }
    double Duration() const { return duration; }    // seconds
    double FrameRate() const { return frameRate; }  // per second, 0 when the file does not say

    // Puts the frame shown at `seconds` into `out` (Width x Height). Its pixels
    // are rewritten and its version bumped only when that frame is not what
    // the last call already wrote there, so keep passing the same texture.
    // Before the first frame's time the first frame shows, past the end the
    // last one stays. False when no frame can be shown.
    bool FrameAt(double seconds, Texture& out);

private:
    struct Stream;

    void ShowNextFrame();
    bool WriteShownFrame(Texture& out);

    std::unique_ptr<Stream> stream;
    std::filesystem::path file;
    int width = 0;
    int height = 0;
    double duration = 0.0;
    double frameRate = 0.0;
    // What the last FrameAt wrote, compared by address only.
    const Texture* writtenTo = nullptr;
    std::int64_t writtenNumber = 0;
};
