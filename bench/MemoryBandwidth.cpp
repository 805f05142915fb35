/*
 * Times repeated copies of one large buffer and keeps the fastest.
 */
#include "bench/MemoryBandwidth.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

double MemoryBandwidth() {
    constexpr std::size_t bytes = 64u << 20;
    // Filling both buffers touches their pages beforehand, so first-touch page faults stay out of
    // the timed copies.
    std::vector<char> from(bytes, 1), to(bytes, 0);
    double best = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        from[attempt] = to[bytes - 1 - attempt];  // the copy is used, so it stays
        // Interruptions only slow a copy down.
        best = std::max(best, static_cast<double>(bytes) / took.count());
    }
    return best;
}
