// How long a sound plays, read from its header: a WAV's chunks or an Ogg
// stream, damaged or hostile. A length, when there is one, is a real one.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioFileLength.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = FuzzFolder() / "sound";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto seconds = AudioFileSeconds(file);
    if (seconds && !(std::isfinite(*seconds) && *seconds >= 0)) std::abort();
    return 0;
}
