#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

// How long a sound file plays, read from its header without decoding it and
// without an audio device: Ogg Vorbis through libvorbisfile, WAV from its
// "fmt " and "data" chunks. Nothing when the file is neither or is damaged.
std::optional<double> AudioFileSeconds(const std::filesystem::path& file);

// The bytes a decoder holds in memory whole before it decodes, as the file
// declares them: a WAV's data chunk (SDL reads it into one buffer); 0 for
// anything else (Ogg is decoded as it is read).
std::uint64_t AudioFileHeldBytes(const std::filesystem::path& file);
