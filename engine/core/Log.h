#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Application log: information and error lines, echoed to stderr and kept so
// tests and the automation script can read them back. The lines belong to
// the current engine; any thread may write.
class Log {
public:
    enum class Level { Info, Error };
    struct Line {
        Level level;
        std::string text;
    };

    static void Info(std::string_view text);
    static void Error(std::string_view text);

    static std::vector<Line> Lines();
    static bool Contains(std::string_view text);
    static void Clear();
    static void SetEcho(bool echoToStderr);

    // What one engine's log keeps.
    struct Book {
        std::mutex mutex;
        std::vector<Line> lines;
        bool echo = true;
    };

private:
    static Book& Current();
    static void Write(Level level, std::string_view text);
};
