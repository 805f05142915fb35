#include "engine/app/ProcessClock.h"

#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {
double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

double ProcessClock::CpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }

double ProcessClock::AgeSeconds() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot;
    // the name in field 2 may hold spaces, so count from its closing bracket.
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return Seconds(CLOCK_BOOTTIME) - started;
}

ProcessClock::Reading ProcessClock::Now() { return {CpuSeconds(), AgeSeconds()}; }
