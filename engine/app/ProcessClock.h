#pragma once

// How long this process has been running, for start-up reports. CPU time
// counts every thread since the process began; age is wall time since the
// kernel started it (10 ms resolution), so the loader's work is included.
namespace ProcessClock {
double CpuSeconds();
double AgeSeconds();

// Both, read at one moment.
struct Reading {
    double cpuSeconds = 0;
    double ageSeconds = 0;
};
Reading Now();
}  // namespace ProcessClock
