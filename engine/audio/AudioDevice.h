#pragma once

// The SDL_mixer device every clip is decoded for. It is opened in one fixed
// format (SDL converts to the hardware's), so clips decoded while the silent
// "dummy" device was open stay valid once the system's device replaces it.
// Headless the dummy device is used: it decodes the same and sounds nothing.
// Any thread may open it (opening can take a while); the calls are serialised.
class AudioDevice {
public:
    static constexpr int Frequency = 44100;
    static constexpr int Channels = 2;
    static constexpr int BytesPerSample = 2;
    static constexpr int BytesPerSecond = Frequency * Channels * BytesPerSample;

    // Opens the device, reopening it when the other kind is open. False (and
    // an error logged) when SDL cannot open it.
    static bool Open(bool silent);
    // Opens the silent device unless some device is open already.
    static bool EnsureOpen();
    static bool IsOpen();

private:
    static bool OpenLocked(bool silent);
};
