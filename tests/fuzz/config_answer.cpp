// Remote configuration answers: whatever the server sends, an accepted
// answer's entries survive being written out and read again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/ConfigAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto answer = ConfigAnswer::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!answer) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (answer->state != ConfigAnswer::State::Update) return 0;
    const std::string again = nlohmann::json{{"entries", answer->entries}, {"state", "UPDATE"}}.dump();
    auto reread = ConfigAnswer::Parse(again, error);
    if (!reread || reread->entries != answer->entries) std::abort();
    return 0;
}
