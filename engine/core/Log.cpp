/*
 * Keeps a bounded list of lines in the current engine's Book. Info and Error both go through
 * Write, and each access to the Book takes its mutex first, so readers on other threads see whole
 * lines.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

Log::Book& Log::Current() { return Engine::Current().log; }

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

std::vector<Log::Line> Log::Lines() {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    // The copy is made before the lock is released, so the caller can read it without locking.
    return {book.lines.begin(), book.lines.end()};
}

std::size_t Log::DroppedLines() {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    return book.dropped;
}

bool Log::Contains(std::string_view text) {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    for (const auto& line : book.lines)
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    book.lines.clear();
    book.dropped = 0;
}

void Log::SetEcho(bool echoToStderr) {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    book.echo = echoToStderr;
}

void Log::Write(Level level, std::string_view text) {
    Book& book = Current();
    std::lock_guard lock(book.mutex);
    // The oldest line leaves before the new one enters: the 2001st write leaves 2000 lines and a
    // dropped count of 1.
    if (book.lines.size() == KeptLines) {
        book.lines.pop_front();
        ++book.dropped;
    }
    book.lines.push_back({level, std::string(text)});
    // A string_view need not end in a null, hence the explicit length.
    if (book.echo)
        std::fprintf(stderr, "[%s] %.*s\n", level == Level::Error ? "error" : "info", static_cast<int>(text.size()),
                     text.data());
}
