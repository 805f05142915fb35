// More-apps catalogue documents from the database: any text converts or
// says why, what converts reads back equal once written out, and gives
// every entry's cache path inside the language folder (or none).
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "online/FBDB_DATAS.h"
#include "online/OrbenoMoreAppsItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    auto document = FBDB_DATAS::FromJson(std::string(reinterpret_cast<const char*>(data), size), &why);
    if (!document) {
        if (why.empty()) std::abort();
        return 0;
    }
    nlohmann::json entries = nlohmann::json::array();
    for (const FBDB_DATA& entry : document->datas) {
        entries.push_back({{"thumbnail", entry.thumbnail}, {"url", entry.url}, {"bundleid", entry.bundleid}});
        auto cache = OrbenoMoreAppsItem::CachePath("English", entry.thumbnail);
        if (!cache) continue;
        const std::string name = cache->substr(std::string("/Thumbnail/English/").size());
        if (!cache->starts_with("/Thumbnail/English/") || name.find('/') != std::string::npos || name == ".ima" ||
            !name.ends_with(".ima"))
            std::abort();
    }
    auto reread = FBDB_DATAS::FromJson(nlohmann::json{{"datas", entries}}.dump(), &why);
    if (!reread || reread->datas != document->datas) std::abort();
    return 0;
}
