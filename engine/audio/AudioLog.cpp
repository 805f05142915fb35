/*
 * Keeps the newest requests in a bounded queue and turns them into JSON text on demand.
 * ToJsonLines reaches to_json through the JSON library's conversion, and rounding happens only
 * there, so Entries still holds the exact values.
 */
#include "engine/audio/AudioLog.h"

#include <cmath>

namespace {
// Readable numbers: 0.3f as 0.3, and a fixed-step clock's 0.49999999 as 0.5.
double Rounded(double value, double steps) { return std::round(value * steps) / steps; }
}  // namespace

void AudioLog::Write(Entry entry) {
    // Testing for equality is enough, because entries are added only here and one at a time.
    if (entries.size() == MaxEntries) entries.pop_front();
    entries.push_back(std::move(entry));
}

std::string AudioLog::ToJsonLines() const {
    std::string lines;
    for (const Entry& entry : entries) {
        lines += nlohmann::json(entry).dump();
        lines += '\n';
    }
    return lines;
}

std::string_view AudioLog::EventName(Event event) {
    switch (event) {
        case Event::Play: return "play";
        case Event::PlayDelayed: return "playDelayed";
        case Event::OneShot: return "oneShot";
        case Event::Stop: return "stop";
        case Event::Volume: return "volume";
    }
    return "";
}

void to_json(nlohmann::json& json, const AudioLog::Entry& entry) {
    json = {{"time", Rounded(entry.time, 1e6)},
            {"event", AudioLog::EventName(entry.event)},
            {"source", entry.source},
            {"clip", entry.clip},
            {"volume", Rounded(entry.volume, 1e4)}};
    // Readers must expect the key to be absent for the other events.
    if (entry.event == AudioLog::Event::PlayDelayed) json["delay"] = Rounded(entry.delay, 1e6);
}
