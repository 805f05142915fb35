#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

    // Writes `bytes` to a file inside, making the folders on the way; its full path.
    std::filesystem::path Write(const std::filesystem::path& relative, const std::string& bytes) const {
        std::filesystem::create_directories((path / relative).parent_path());
        std::ofstream(path / relative, std::ios::binary) << bytes;
        return path / relative;
    }

    std::filesystem::path path;
};
