// The letters' colour table as a damaged resources folder may hold it:
// whatever it says, each letter gets one colour in both cases and anything
// that is not a letter stays in ink.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "scene/LetterColours.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    const std::filesystem::path folder = FuzzFolder() / "Datas";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "letter-colours.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine engine;  // the table is read once per run
    Resources::SetRoot(FuzzFolder());
    Resources::ClearCache();
    const Color ink = LetterColours::Of("");
    for (const char* other : {"7", "ab", "\xc3\xa9", " ", "#"})
        if (!(LetterColours::Of(other) == ink)) std::abort();
    for (char c = 'a'; c <= 'z'; ++c)
        if (!(LetterColours::Of(std::string(1, c)) == LetterColours::Of(std::string(1, static_cast<char>(c - 32)))))
            std::abort();
    return 0;
}
