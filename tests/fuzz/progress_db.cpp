// Progress databases: any file in the record's place is opened (or set aside)
// and summarised, and the next question is kept, without a crash or an error
// escaping to the game.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "content/ProgressRecord.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    EmptyFuzzFolder();
    std::ofstream(FuzzFolder() / ProgressRecord::FileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    Engine engine;
    Application::SetPersistentDataPath(FuzzFolder().string());
    ProgressRecord& record = ProgressRecord::Instance();
    record.Summary();
    record.HardestFirst();
    record.MissionStarted(0);
    record.QuestionAsked("a");
    record.Tapped("a", true);
    record.QuestionSolved();
    record.MissionEnded(true);
    return 0;
}
