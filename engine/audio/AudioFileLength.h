#pragma once
#include <filesystem>
#include <optional>

// How long a sound file plays, read from its header without decoding it and
// without an audio device: Ogg Vorbis through libvorbisfile, WAV from its
// "fmt " and "data" chunks. Nothing when the file is neither or is damaged.
std::optional<double> AudioFileSeconds(const std::filesystem::path& file);
