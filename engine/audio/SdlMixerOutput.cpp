/*
 * Maps the mixer's voice ids to SDL_mixer channels, or to the single music stream for clips that
 * stream. Play takes the first channel that is not playing and records the voice in channelVoices;
 * Stop and SetVolume look for the voice on the stream first, then among the channels. The paused
 * flag is kept so that sounds started during a pause begin paused.
 */
#include "engine/audio/SdlMixerOutput.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace {
// SDL_mixer takes whole steps from 0 to MIX_MAX_VOLUME (128), so 0.5 gives 64 and 1.7 is clamped
// to 128.
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixerOutput::SdlMixerOutput() {
    // Left empty without an open device, which makes Play return at once and ChannelOf find
    // nothing.
    if (AudioDevice::IsOpen()) channelVoices.assign(static_cast<std::size_t>(Mix_AllocateChannels(ChannelCount)), 0);
}

SdlMixerOutput::~SdlMixerOutput() {
    EndStream();
    if (AudioDevice::IsOpen()) Mix_HaltChannel(-1);
}

void SdlMixerOutput::Play(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    if (channelVoices.empty()) return;
    if (clip.Streams()) {
        PlayStream(voice, clip, volume, loop);
        return;
    }
    if (!clip.Chunk()) return;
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
    // PauseAll reached just the channels playing at that time, so a new one is paused here.
    if (paused) Mix_Pause(channel);
    channelVoices[static_cast<std::size_t>(channel)] = voice;
}

void SdlMixerOutput::PlayStream(VoiceId voice, const AudioClip& clip, float volume, bool loop) {
    EndStream();
    stream = Mix_LoadMUS(clip.File().c_str());
    if (!stream) {
        Log::Error("Audio: cannot stream " + clip.path + ": " + Mix_GetError());
        return;
    }
    Mix_VolumeMusic(MixVolume(volume));  // before it starts, so it never blares
    // Music counts plays, where Mix_PlayChannel counts repeats: once is 1 here and 0 there.
    if (Mix_PlayMusic(stream, loop ? -1 : 1) < 0) {
        Log::Error("Audio: cannot play " + clip.path + ": " + Mix_GetError());
        EndStream();
        return;
    }
    if (paused) Mix_PauseMusic();
    streamVoice = voice;
}

void SdlMixerOutput::EndStream() {
    if (!stream) return;
    Mix_HaltMusic();
    Mix_FreeMusic(stream);
    stream = nullptr;
    streamVoice = 0;
}

void SdlMixerOutput::Stop(VoiceId voice) {
    if (stream && voice == streamVoice) {
        EndStream();
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerOutput::SetVolume(VoiceId voice, float volume) {
    if (stream && voice == streamVoice) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixerOutput::PauseAll(bool pause) {
    paused = pause;
    if (pause) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

int SdlMixerOutput::ChannelOf(VoiceId voice) const {
    // Entries outlive their sound, so a match counts just while the channel still plays; a paused
    // channel still counts as playing.
    for (std::size_t channel = 0; channel < channelVoices.size(); ++channel)
        if (channelVoices[channel] == voice && Mix_Playing(static_cast<int>(channel))) return static_cast<int>(channel);
    return -1;
}
