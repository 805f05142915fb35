// pimo's command line: arguments separated by zero bytes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back() += static_cast<char>(data[i]);
    }
    try {
        CommandLine::Parse(arguments);
    } catch (const std::invalid_argument&) {
        // a refusal with a message is the expected answer to most inputs
    }
    return 0;
}
