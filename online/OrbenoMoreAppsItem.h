#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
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
class ThumbnailLoader;

// One entry of the more-apps list: the app's thumbnail, from the cache or
// downloaded once into it, and a button to its store page. The picture is
// decoded only while the list wants it (its entry in view of the open
// panel) and scaled to its slot; the list lets it go again.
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
    // Set by the list before Set: where downloads and decoding go.
    std::weak_ptr<ThumbnailLoader> loader;

    // Fills the entry; a thumbnail not cached yet is queued for download
    // from `storage`. The download finishes (and is cached) even if the
    // entry is gone by then. The same thumbnail as before keeps its picture.
    void Set(const std::optional<FBDB_DATA>& data, FileStorage* storage);
    // Bound to the entry's button: the store page, after the grown-up's check.
    void OnClick();

    // The list's calls. Show: decode the cached picture (or the download,
    // when it comes) and show it. Release: drop the picture's pixels.
    void ShowThumbnail();
    void ReleaseThumbnail();
    // A new opening of the panel: a picture that did not decode may be
    // fetched once more; one refused for its size stays refused for the run.
    void ForgetFailure();
    // The pixel memory the shown picture holds.
    std::size_t ThumbnailBytes() const;

    // The cache file of a thumbnail: its file name part without extension,
    // plus ".ima", in the language's folder; none for a name that is empty
    // or only dots.
    static std::optional<std::string> CachePath(const std::string& language, const std::string& thumbnail);

private:
    enum class Picture { None, Decoding, Shown, Failed, TooLarge };
    Picture picture = Picture::None;
    bool wanted = false;       // the list asked for the picture and has not let it go
    bool downloading = false;  // queued or under way
    bool refetched = false;    // this opening already fetched a damaged cache file again
    std::uint64_t ticket = 0;  // tells answers for an earlier Set from current ones
    FileStorage* storage = nullptr;
    std::string remotePath;
    std::optional<std::string> cachePath;

    void RequestDownload();
    void OnDownloaded(std::uint64_t forTicket, bool cached, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    void Decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    void OnDecoded(std::uint64_t forTicket, bool fromCache, std::shared_ptr<Texture> texture, bool tooLarge);
};
