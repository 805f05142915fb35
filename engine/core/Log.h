#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Application log: information and error lines, echoed to stderr and kept so
// tests and the automation script can read them back. The lines belong to
// the current engine; any thread may write. Only the newest `KeptLines` are
// kept, so a long run's log does not grow without end.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    static constexpr std::size_t KeptLines = 2000;

    static std::vector<Line> Lines();
    // Lines written and no longer kept, the oldest first to go.
    static std::size_t DroppedLines();
    static bool Contains(std::string_view text);
    static void Clear();
    static void SetEcho(bool echoToStderr);

    // What one engine's log keeps.
    struct Book {
        std::mutex mutex;
        std::deque<Line> lines;
        std::size_t dropped = 0;
        bool echo = true;
    };

private:
    static Book& Current();
    static void Write(Level level, std::string_view text);
};
