#pragma once
#include <filesystem>

// One game per data folder. The first run to save takes a lock file in the
// folder and keeps it until its engine goes; a second game started on the
// same folder is told once, in the log, and plays on without saving, rather
// than the two overwriting each other's settings.
class DataFolderLock {
public:
    static constexpr const char* fileName = ".pimo.lock";

    // Whether this run may write into `folder` (asked before each save).
    static bool MaySave(const std::filesystem::path& folder);
};
