#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// A folder of its own under the temp folder, removed with the object. Tests
// run side by side as separate processes, so a fixed name would be shared.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};
