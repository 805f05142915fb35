/*
 * Changes the fault switches from a JSON object and writes them out under the same names. Merge
 * and ToJson each list the names, so a new fault has to be added to both.
 */
#include "ServerFaults.h"

namespace {
// T comes from the field, so the JSON value is converted to that field's own type. find gives
// end() for anything but an object, so such input changes nothing.
template <class T>
void Take(const nlohmann::json& changes, const char* name, T& field) {
    if (auto found = changes.find(name); found != changes.end()) field = found->get<T>();
}
}  // namespace

void ServerFaults::Merge(const nlohmann::json& changes) {
    // Take may throw halfway through; working on a copy means a valid delayMs is not kept when
    // errorStatus after it is refused.
    ServerFaults merged = *this;  // all or nothing
    Take(changes, "delayMs", merged.delayMs);
    Take(changes, "errorStatus", merged.errorStatus);
    Take(changes, "throttleSeconds", merged.throttleSeconds);
    Take(changes, "cutAfterEvents", merged.cutAfterEvents);
    Take(changes, "keepAliveOnly", merged.keepAliveOnly);
    Take(changes, "oversizeBytes", merged.oversizeBytes);
    Take(changes, "oversizeChunked", merged.oversizeChunked);
    Take(changes, "neverFinish", merged.neverFinish);
    Take(changes, "cutMidEvent", merged.cutMidEvent);
    Take(changes, "stallDownloads", merged.stallDownloads);
    Take(changes, "garbageBodies", merged.garbageBodies);
    *this = merged;
}

nlohmann::json ServerFaults::ToJson() const {
    return {{"delayMs", delayMs},
            {"errorStatus", errorStatus},
            {"throttleSeconds", throttleSeconds},
            {"cutAfterEvents", cutAfterEvents},
            {"keepAliveOnly", keepAliveOnly},
            {"oversizeBytes", oversizeBytes},
            {"oversizeChunked", oversizeChunked},
            {"neverFinish", neverFinish},
            {"cutMidEvent", cutMidEvent},
            {"stallDownloads", stallDownloads},
            {"garbageBodies", garbageBodies}};
}
