#pragma once
#include <string>

#include "engine/resources/Texture.h"

// One open video file, as the decoder module hands it out. Made for forward
// playback: FrameAt(clock time) every frame reads only as far as that time;
// going back in time starts over from the beginning of the file.
class VideoStream {
public:
    virtual ~VideoStream() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual double Duration() const = 0;   // seconds
    virtual double FrameRate() const = 0;  // per second, 0 when the file does not say

    // Puts the frame shown at `seconds` into `out` (Width x Height), bumping
    // its version only when that frame is not what the last call already
    // wrote there. False when no frame can be shown.
    virtual bool FrameAt(double seconds, Texture& out) = 0;
};

// What the module exports as "OpenVideoStream": the file opened, or null with
// the reason given to `report` (which also hears about damage found later).
using VideoErrorReport = void (*)(const std::string& line);
using OpenVideoStreamFunction = VideoStream* (*)(const char* file, int maxSide, VideoErrorReport report);
