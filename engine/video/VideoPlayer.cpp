#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/app/Application.h"
#include "engine/core/BackgroundLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

void VideoPlayer::Start() {
    // Here rather than in OnEnable: the scene sets the path after adding us.
    if (playOnAwake) Play();
}

void VideoPlayer::Play() {
    if (playing || opening.valid() || !toOpen.empty()) return;
    failedInFrame.reset();
    auto file = Resources::FindFile(videoPath, {".webm", ".mp4"});
    if (!file) {
        Log::Error("VideoPlayer on \"" + Owner().name + "\": no video \"" + videoPath + "\"");
        return Fail();
    }
    decoding = !Application::IsHeadless();
    if (!decoding) {  // headless only the length matters, known at once
        decoder.Open(*file);
        return Begin();
    }
    // Not in this frame: mapping the decoder module (FFmpeg's hundred
    // libraries) takes the dynamic loader's lock and the address space's,
    // which the frame being made needs too (the window's first one loads its
    // driver and faults in its pixels). It starts once this frame is shown.
    toOpen = *file;
    askedInFrame = OwnerScene().clock.FrameCount();
}

void VideoPlayer::StartOpening() {
    opening = std::async(BackgroundLaunch, [path = std::exchange(toOpen, {})] { return VideoDecoder(path); });
}

void VideoPlayer::Begin() {
    if (!decoder.IsOpen()) return Fail();  // the decoder has logged why
    length = decoder.Duration();
    if (!decoding) decoder.Close();
    startedAt = OwnerScene().clock.Time();
    playing = true;
}

void VideoPlayer::Stop() {
    if (opening.valid()) opening.get();  // dropped unplayed
    toOpen.clear();
    playing = false;
    failedInFrame.reset();
    decoder.Close();
}

void VideoPlayer::Fail() {
    // Raising the end at once would reach no one when Play runs before the
    // listeners subscribe; the next frame they all are there.
    failedInFrame = OwnerScene().clock.FrameCount();
}

void VideoPlayer::Update() {
    if (failedInFrame) {
        if (OwnerScene().clock.FrameCount() > *failedInFrame) {
            failedInFrame.reset();
            RaiseEnd();
        }
        return;
    }
    if (!toOpen.empty() && OwnerScene().clock.FrameCount() > askedInFrame) StartOpening();
    // Ready, or deferred (BackgroundLaunch): taken now.
    if (opening.valid() && opening.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        decoder = opening.get();
        Begin();
    }
    if (!playing) return;
    double elapsed = OwnerScene().clock.Time() - startedAt;
    if (decoding) ShowFrame(std::min(elapsed, length));
    if (!Clock::IsDue(elapsed, length)) return;
    playing = false;
    decoder.Close();
    RaiseEnd();
}

void VideoPlayer::ShowFrame(double seconds) {
    RawImage* image = target.Get();
    if (!image) return;
    if (!frame) {
        frame = std::make_shared<Texture>();
        frame->name = videoPath;
    }
    if (decoder.FrameAt(seconds, *frame) && image->texture != frame) image->texture = frame;
}

void VideoPlayer::RaiseEnd() { Ended.Invoke(*this); }
