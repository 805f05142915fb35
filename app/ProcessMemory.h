#pragma once
#include <optional>

// This process's memory as the kernel counts it: resident now, and the most
// it has been resident at once. Unknown (std::nullopt) where /proc is not.
class ProcessMemory {
public:
    static std::optional<long> ResidentKb();
    static std::optional<long> PeakResidentKb();
};
