#pragma once
#include <memory>
#include <string>

// A text resource (.csv, .txt or .json), read as UTF-8 bytes.
class TextAsset {
public:
    std::string text;

    static std::shared_ptr<TextAsset> LoadResource(const std::string& path);
};
