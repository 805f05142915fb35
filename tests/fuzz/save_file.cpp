// Save files: a file that loads must save and load again with equal values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/SaveFile.h"
#include "tests/fuzz/FuzzFolder.h"

namespace {
template <class T>
bool Same(const std::optional<T>& a, const std::optional<T>& b) {
    if constexpr (std::is_same_v<T, float>)
        if (a && b && std::isnan(*a) && std::isnan(*b)) return true;
    return a == b;
}

// Loads `key` from `from` in whichever type it has and saves it to `to`;
// false when no type loads.
bool Copy(SaveFile& saves, const std::string& key, const std::string& from, const std::string& to) {
    if (auto v = saves.LoadInt(key, from)) return saves.Save(key, *v, to), true;
    if (auto v = saves.LoadBool(key, from)) return saves.Save(key, *v, to), true;
    if (auto v = saves.LoadString(key, from)) return saves.Save(key, *v, to), true;
    if (auto v = saves.LoadInt64(key, from)) return saves.Save(key, *v, to), true;
    if (auto v = saves.LoadFloat(key, from)) return saves.Save(key, *v, to), true;
    return false;
}

bool SameValue(SaveFile& a, SaveFile& b, const std::string& key) {
    return Same(a.LoadInt(key, "setting"), b.LoadInt(key, "copy")) &&
           Same(a.LoadBool(key, "setting"), b.LoadBool(key, "copy")) &&
           Same(a.LoadString(key, "setting"), b.LoadString(key, "copy")) &&
           Same(a.LoadInt64(key, "setting"), b.LoadInt64(key, "copy")) &&
           Same(a.LoadFloat(key, "setting"), b.LoadFloat(key, "copy"));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Log::SetEcho(false);
    Log::Clear();
    EmptyFuzzFolder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(FuzzFolder() / "setting", std::ios::binary) << text;

    SaveFile saves(FuzzFolder());
    if (!saves.FileExists("setting")) return 0;  // damaged: set aside, which the unit tests check
    // It parsed, so it is a JSON object; its keys are the save file's keys.
    const nlohmann::json document = nlohmann::json::parse(text);
    for (const auto& entry : document.items())
        if (!Copy(saves, entry.key(), "setting", "copy")) std::abort();

    SaveFile reloaded(FuzzFolder());
    for (const auto& entry : document.items())
        if (!SameValue(saves, reloaded, entry.key())) std::abort();
    return 0;
}
