#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What the mixer was asked to do, with the engine clock's time: tests and
// the automation command "audio-log" read it.
class AudioLog {
public:
    enum class Event { Play, PlayDelayed, OneShot, Stop, Volume };

    struct Entry {
        double time = 0;  // when it takes effect; a delayed start logs its due time
        Event event = Event::Play;
        std::string source;  // object path of the audio source
        std::string clip;    // resource path of the clip, empty when none
        float volume = 1;
        float delay = 0;  // PlayDelayed only
    };

    // The oldest entries go once this many are kept, so a long session in a
    // window does not grow without end.
    static constexpr std::size_t MaxEntries = 20000;

    void Write(Entry entry);
    const std::deque<Entry>& Entries() const { return entries; }
    void Clear() { entries.clear(); }
    // One JSON object per line, oldest first.
    std::string ToJsonLines() const;

    static std::string_view EventName(Event event);

private:
    std::deque<Entry> entries;
};

void to_json(nlohmann::json& json, const AudioLog::Entry& entry);
