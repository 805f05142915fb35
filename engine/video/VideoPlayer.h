#pragma once
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/resources/Texture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiEvent.h"
#include "engine/video/VideoDecoder.h"

// Plays a video of the resources on the engine clock into a RawImage and
// tells its listeners once when a play reaches the end. In a window the file
// is opened on a worker thread (the decoder module and the first frame take
// a while), starting once the frame that asked for the play is on screen,
// and the play's clock starts once it is ready, so the first frames are not
// held up and no part of the video is skipped. Headless it only keeps time:
// the end comes after the video's length, nothing is decoded.
class VideoPlayer : public Component {
public:
    std::string videoPath;  // resource path without extension: ".webm", else ".mp4"
    Ref<RawImage> target;   // gets the frames; none means nothing is shown
    bool playOnAwake = true;
    // Called once per play at its end, and also when a play could not begin,
    // so whoever waits for the video is never left waiting:
    //     player.Ended.AddListener(this, &Splash::OnVideoEnded);
    UiEvent<VideoPlayer&> Ended;

    // Starts from the beginning; a play already running (or opening) goes on.
    void Play();
    // Ends the play without its end event; the last frame stays shown.
    void Stop();
    bool IsPlaying() const { return playing; }
    // A play asked for whose file is still being opened on the worker.
    bool IsOpening() const { return opening.valid() || !toOpen.empty(); }
    // The playing video's length in seconds, known once it has begun.
    double Length() const { return length; }

    void Start() override;
    void Update() override;

private:
    VideoDecoder decoder;
    std::future<VideoDecoder> opening;
    std::filesystem::path toOpen;  // the file of a play asked for in window frame `askedInFrame`
    std::uint64_t askedInFrame = 0;
    std::shared_ptr<Texture> frame;
    bool playing = false;
    bool decoding = false;
    double startedAt = 0.0;
    double length = 0.0;
    // A play that could not begin ends in the frame after this one.
    std::optional<std::uint64_t> failedInFrame;

    void StartOpening();
    void Begin();
    void Fail();
    void ShowFrame(double seconds);
    void RaiseEnd();
};
