#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/LocalizationManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "online/FBDB_DATA.h"

class FileStorage;

// One entry of the more-apps list: the app's thumbnail, from the cache or
// downloaded once into it, and a button to its store page.
class OrbenoMoreAppsItem : public Component {
public:
    struct LanguageData {
        std::string language;  // the storage and cache folder of the thumbnails
        std::string download;  // the button's text
    };
    // By the device's language, not the game's.
    static const std::map<DeviceLanguage, LanguageData> LangDatas;
    static constexpr std::size_t maxThumbnailBytes = 4194304;

    Ref<Text> txt_download;
    Ref<RawImage> ri_thumbnail;  // inactive until a picture is shown
    std::optional<FBDB_DATA> curData;

    // Fills the entry; a thumbnail not cached yet is downloaded from
    // `storage` and shows when it arrives. The download finishes (and is
    // cached) even if the entry is gone by then.
    void Set(const std::optional<FBDB_DATA>& data, FileStorage* storage);
    // Bound to the entry's button: the store page, after the grown-up's check.
    void OnClick();

    // The cache file of a thumbnail: its file name part without extension,
    // plus ".ima", in the language's folder; none for a name that is empty
    // or only dots.
    static std::optional<std::string> CachePath(const std::string& language, const std::string& thumbnail);

private:
    void ShowThumbnail(const std::vector<std::uint8_t>& bytes);
};
