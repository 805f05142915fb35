#pragma once
#include <ctime>

// CPU seconds this process has used so far, every thread counted. The
// machine is shared with other builds, so figures are CPU time, not wall time.
inline double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
