/*
 * Reads the memory figures afresh from the kernel's text on each call, in kilobytes.
 */
#include "app/ProcessMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {
// A "Name:   1234 kB" line of /proc/self/status.
std::optional<long> StatusKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The colon makes the whole name match, not just the start of a longer one.
        if (!line.starts_with(name + ":")) continue;
        std::istringstream fields(line.substr(name.size() + 1));
        long kb = 0;
        if (fields >> kb) return kb;
    }
    // Also reached when the file could not be opened.
    return std::nullopt;
}
}  // namespace

std::optional<long> ProcessMemory::ResidentKb() { return StatusKb("VmRSS"); }
std::optional<long> ProcessMemory::PeakResidentKb() { return StatusKb("VmHWM"); }
