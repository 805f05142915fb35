#pragma once
#include <chrono>

// How long the backend client waits before it gives up, and how it retries
// a dropped database stream. Every request has a deadline so that nothing
// waits for ever on a server that stopped answering.
struct BackendTimeouts {
    std::chrono::milliseconds connect{5000};
    std::chrono::milliseconds request{20000};  // whole fetch or download
    std::chrono::seconds silence{20};          // no byte for that long ends a transfer
    // A database stream gets a keep-alive about every 30 s; a longer silence
    // means the connection is dead.
    std::chrono::seconds streamSilence{60};
    std::chrono::milliseconds reconnectFirst{1000};
    std::chrono::milliseconds reconnectCap{60000};
};
