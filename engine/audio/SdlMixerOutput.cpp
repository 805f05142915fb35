#include "engine/audio/SdlMixerOutput.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace {
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixerOutput::SdlMixerOutput() {
    if (AudioDevice::IsOpen()) channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(ChannelCount)), 0);
}

SdlMixerOutput::~SdlMixerOutput() {
    if (AudioDevice::IsOpen()) Mix_HaltChannel(-1);
}

void SdlMixerOutput::Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    if (!clip.Chunk() || channelVoices.empty()) return;
    int channel = 0;
    while (channel < static_cast<int>(channelVoices.size()) && Mix_Playing(channel)) ++channel;
    if (channel == static_cast<int>(channelVoices.size())) {
        Log::Error("Audio: all channels busy, not playing " + clip.path);
        return;
    }
    Mix_Volume(channel, MixVolume(volume));  // before it starts, so it never blares
    if (Mix_PlayChannel(channel, clip.Chunk(), loop ? -1 : 0) < 0) {
        Log::Error("Audio: cannot play " + clip.path + ": " + Mix_GetError());
        return;
    }
    if (paused) Mix_Pause(channel);
    channelVoices[static_cast<std::size_t>(channel)] = voice;
}

void SdlMixerOutput::Stop(VoiceId voice) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerOutput::SetVolume(VoiceId voice, float volume) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixerOutput::PauseAll(bool pause) {
    paused = pause;
    if (pause)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

int SdlMixerOutput::ChannelOf(VoiceId voice) const {
    for (std::size_t channel = 0; channel < channelVoices.size(); ++channel)
        if (channelVoices[channel] == voice && Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    return -1;
}
