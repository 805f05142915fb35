#pragma once
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

// Loads assets by path without extension under the resources root
// ("Audio_FX/sfx_click", "Datas/PimoLetters - Localization"). Each asset
// type supplies `static std::shared_ptr<T> LoadResource(const std::string& path)`,
// which finds its file with FindFile. Loaded assets are cached, and so is a
// failed load: a missing or damaged asset gives null at once for the rest of
// the run, neither read nor logged again (its one error line was written).
// The root and the cache belong to the current engine; ClearCache and
// SetRoot forget both.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        Key key{std::type_index(typeid(T)), path};
        if (auto cached = Cached(key)) return std::static_pointer_cast<T>(cached);
        if (HasFailed(key)) return nullptr;
        std::shared_ptr<T> loaded = T::LoadResource(path);
        if (loaded)
            Store(key, loaded);
        else
            RememberFailure(key);
        return loaded;
    }

    // The file for `path` with the first of `extensions` that exists. The path
    // must stay inside the root: absolute paths and ".." are refused.
    static std::optional<std::filesystem::path> FindFile(const std::string& path,
                                                         std::initializer_list<const char*> extensions);
    static void ClearCache();
    // The one error line of a load that failed: what was asked for and why
    // ("missing" when no file has that path), so a lost asset is never silent.
    static void LogFailedLoad(std::string_view kind, const std::string& path, std::string_view why = "missing");

private:
    using Key = std::pair<std::type_index, std::string>;
    struct State {
        std::filesystem::path root = "resources";
        std::mutex cacheMutex;
        std::map<Key, std::shared_ptr<void>> cache;
        std::set<Key> failed;
    };
    friend class Engine;
    static State& Current();
    static std::shared_ptr<void> Cached(const Key& key);
    static void Store(const Key& key, std::shared_ptr<void> asset);
    static bool HasFailed(const Key& key);
    static void RememberFailure(const Key& key);
};
