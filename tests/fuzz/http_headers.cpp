// Answer headers from any server: the lines read into names and values, the
// declared length held to the download cap, and the Retry-After delay (whole
// seconds or an HTTP date) always within its bounds, whatever the clock says.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "engine/backend/HttpDate.h"
#include "engine/backend/HttpHeaders.h"

namespace {
using std::chrono::seconds;
using std::chrono::system_clock;

constexpr std::size_t cap = 4194304;
constexpr seconds fallback{60};
constexpr seconds longest{7 * 24 * 3600};

void CheckDelay(const std::string& value, system_clock::time_point now) {
    const seconds delay = RetryAfterDelay(value, now, fallback, longest);
    if (delay < seconds::zero() || delay > longest) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> headers;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) ReadHeaderLine(line + "\n", headers);
    for (const auto& [name, value] : headers) {
        for (char c : name)
            if (c >= 'A' && c <= 'Z') std::abort();
        // Every value is read as a date and a delay, the way a 429 answer's is.
        ParseHttpDate(value);
        CheckDelay(value, system_clock::now());
        CheckDelay(value, system_clock::time_point{});
        CheckDelay(value, system_clock::time_point::max() - std::chrono::hours(24 * 365 * 100));
    }
    if (DeclaredLengthFits(headers, cap) && headers.contains("content-length")) {
        const std::string& length = headers["content-length"];
        if (length.empty() || std::stoull(length) > cap) std::abort();
    }
    return 0;
}
