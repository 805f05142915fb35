// A sound file, damaged or hostile, as the game meets it: its length read,
// decoded whole into the device's format when first played, and opened as a
// music stream as long sounds are. Decoded sound fits within the limit the
// length allowed.
#include <SDL_mixer.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        Resources::SetRoot(FuzzFolder());
        return true;
    }();
    (void)ready;
    std::ofstream(FuzzFolder() / "sound.ogg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (const auto clip = AudioClip::LoadResource("sound")) {
        if (const Mix_Chunk* chunk = clip->Chunk(); chunk && chunk->alen > 2 * AudioClip::MaxDecodedBytes) std::abort();
        if (Mix_Music* stream = Mix_LoadMUS(clip->File().c_str())) Mix_FreeMusic(stream);
    }
    return 0;
}
