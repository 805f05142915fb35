#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/resources/Resources.h"

// A fresh folder under the system temp folder, removed afterwards; the
// resources root points at it for the test and is put back after.
class TempResources {
public:
    TempResources() : previousRoot(Resources::Root()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "pimo-test-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        Resources::SetRoot(folder);
    }
    ~TempResources() {
        Resources::SetRoot(previousRoot);
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    std::filesystem::path folder;

private:
    std::filesystem::path previousRoot;
};
