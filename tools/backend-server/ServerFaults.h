#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// The faults the development server can put on: set from its command line
// and changed while it runs through POST /admin/faults. Every value off by
// default.
struct ServerFaults {
    int delayMs = 0;               // before every answer
    int errorStatus = 0;           // every service request answered with this status
    int throttleSeconds = -1;      // >= 0: configuration fetches get 429 with this Retry-After
    int cutAfterEvents = 0;        // > 0: a stream is cut after this many data events
    bool cutMidEvent = false;      // ... halfway through the last one's bytes
    bool keepAliveOnly = false;    // streams send nothing but keep-alives
    long long oversizeBytes = 0;   // > 0: every storage object has this many bytes
    bool oversizeChunked = false;  // ... sent without a Content-Length
    bool neverFinish = false;      // answers start and then stall
    bool stallDownloads = false;   // only storage downloads start and then stall
    bool garbageBodies = false;    // answers are 200 with bytes no reader takes; streams send such data

    // Members that are absent keep their value; a member of the wrong type
    // throws nlohmann::json::exception.
    void Merge(const nlohmann::json& changes);
    nlohmann::json ToJson() const;
};
