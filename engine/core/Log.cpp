#include "engine/core/Log.h"

#include <cstdio>

namespace {
std::mutex logMutex;
std::vector<Log::Line> logLines;
bool logEcho = true;
}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

std::vector<Log::Line> Log::Lines() {
    std::lock_guard lock(logMutex);
    return logLines;
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(logMutex);
    for (const auto& line : logLines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(logMutex);
    logLines.clear();
}

void Log::SetEcho(bool echoToStderr) {
    std::lock_guard lock(logMutex);
    logEcho = echoToStderr;
}

void Log::Write(Level level, std::string_view text) {
    std::lock_guard lock(logMutex);
    logLines.push_back({level, std::string(text)});
    if (logEcho)
        std::fprintf(stderr, "[%s] %.*s\n", level == Level::Error ? "error" : "info",
                     static_cast<int>(text.size()), text.data());
}
