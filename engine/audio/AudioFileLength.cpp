#include "engine/audio/AudioFileLength.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string_view>

namespace {
std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

struct WavData {
    std::uint64_t byteRate = 0;
    std::uint32_t bytes = 0;  // as the data chunk declares, which may be more than the file holds
};

// The byte rate and the data chunk's size, from the header.
std::optional<WavData> ReadWavHeader(std::ifstream& in) {
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data() + 8), 4) != "WAVE")
        return std::nullopt;
    std::uint64_t byteRate = 0;
    std::array<unsigned char, 8> chunk{};
    while (in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
        const std::string_view id(reinterpret_cast<char*>(chunk.data()), 4);
        const std::uint32_t size = LittleEndian32(chunk.data() + 4);
        if (id == "data") return byteRate > 0 ? std::optional<WavData>({byteRate, size}) : std::nullopt;
        if (id == "fmt ") {
            std::array<unsigned char, 14> format{};  // up to the block (frame) size
            if (size < format.size() || !in.read(reinterpret_cast<char*>(format.data()), format.size()))
                return std::nullopt;
            // No more than the samples make (rate times frame size): a header
            // claiming more would make a long sound look short. Compressed
            // formats declare less, and keep it.
            const std::uint64_t sampleRate = LittleEndian32(format.data() + 4);
            const std::uint64_t frameBytes = format[12] | format[13] << 8;
            byteRate = std::min<std::uint64_t>(LittleEndian32(format.data() + 8), sampleRate * frameBytes);
            in.seekg(size - format.size() + (size & 1), std::ios::cur);
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);  // chunks are padded to even sizes
        }
    }
    return std::nullopt;
}

std::optional<WavData> OpenWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return ReadWavHeader(in);
}

std::optional<double> OggSeconds(const std::filesystem::path& file) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
    const double seconds = ov_time_total(&vorbis, -1);
    ov_clear(&vorbis);
    return seconds >= 0 ? std::optional<double>(seconds) : std::nullopt;
}
}  // namespace

std::optional<double> AudioFileSeconds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size())) return std::nullopt;
    const std::string_view kind(magic.data(), magic.size());
    if (kind == "OggS") return OggSeconds(file);
    if (kind != "RIFF") return std::nullopt;
    // The data chunk's size over the byte rate: what the header promises, so
    // a header claiming far more sound than the file holds is still seen as long.
    const auto wav = OpenWav(file);
    return wav ? std::optional<double>(static_cast<double>(wav->bytes) / wav->byteRate) : std::nullopt;
}

std::uint64_t AudioFileHeldBytes(const std::filesystem::path& file) {
    const auto wav = OpenWav(file);
    return wav ? wav->bytes : 0;
}
