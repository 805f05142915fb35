#include "online/OrbenoMoreAppsItem.h"

#include <algorithm>

#include "content/Localization_UIText.h"
#include "engine/app/Application.h"
#include "engine/backend/FileStorage.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/OrbenoMoreAppsFilesystem.h"
#include "online/ParentalGate.h"
#include "online/ThumbnailLoader.h"

const std::map<DeviceLanguage, OrbenoMoreAppsItem::LanguageData> OrbenoMoreAppsItem::LangDatas{
    {LocalizationManager::English, {"English", "FREE DOWNLOAD"}}};

std::optional<std::string> OrbenoMoreAppsItem::CachePath(const std::string& language, const std::string& thumbnail) {
    // Only the file name part, so that no folder in the name reaches out of the cache.
    std::string name = thumbnail.substr(thumbnail.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return "/Thumbnail/" + language + "/" + name + ".ima";
}

void OrbenoMoreAppsItem::Set(const std::optional<FBDB_DATA>& data, FileStorage* fromStorage) {
    // A new address or bundle alone keeps the picture: shown, decoding or
    // on its way, it is the same picture, and it does not blink.
    if (data && curData && data->thumbnail == curData->thumbnail && fromStorage == storage) {
        curData = data;
        return;
    }
    ++ticket;
    const bool keepWanted = wanted;
    ReleaseThumbnail();
    picture = Picture::None;  // answers for the earlier picture are dropped by the ticket
    wanted = keepWanted;
    downloading = refetched = false;
    storage = fromStorage;
    cachePath.reset();
    curData = data;
    if (!data) return;

    std::string language = "English";
    if (auto found = LangDatas.find(Application::SystemLanguage()); found != LangDatas.end()) {
        language = found->second.language;
        // A localized button text follows the text language, as the whole panel does.
        if (Text* label = txt_download.Get(); label && !label->Owner().GetComponent<Localization_UIText>())
            label->SetText(found->second.download);
    }

    remotePath = "/Thumbnail/" + language + "/" + data->thumbnail;
    cachePath = CachePath(language, data->thumbnail);
    if (!cachePath) {
        Log::Error("Thumbnail \"" + data->thumbnail + "\" has no usable file name; it is not loaded");
        return;
    }
    if (!OrbenoMoreAppsFilesystem::FileExists(*cachePath)) RequestDownload();
    if (wanted) ShowThumbnail();
}

void OrbenoMoreAppsItem::RequestDownload() {
    auto queue = loader.lock();
    if (!queue || !storage || !cachePath) return;
    downloading = true;
    queue->Download(*storage, remotePath, *cachePath,
                    ThumbnailLoader::Downloaded(this, [this, forTicket = ticket](bool cached, auto bytes) {
                        OnDownloaded(forTicket, cached, std::move(bytes));
                    }));
}

void OrbenoMoreAppsItem::OnDownloaded(std::uint64_t forTicket, bool cached,
                                      std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    if (forTicket != ticket) return;
    downloading = false;
    if (!wanted) return;  // decoded from the cache once it is wanted
    if (cached)
        ShowThumbnail();
    else if (bytes)
        Decode(std::move(bytes));  // the cache could not be written: shown all the same
}

void OrbenoMoreAppsItem::ShowThumbnail() {
    wanted = true;
    if (picture != Picture::None || downloading || !cachePath) return;
    if (!OrbenoMoreAppsFilesystem::FileExists(*cachePath)) return;  // its download failed: the next rebuild tries
    Decode(nullptr);
}

void OrbenoMoreAppsItem::Decode(std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    auto decoder = loader.lock();
    RawImage* slot = ri_thumbnail.Get();
    if (!decoder || !slot) return;
    picture = Picture::Decoding;
    const Vec2 size = slot->Owner().Transform().RectSize();
    const int width = std::max(1, static_cast<int>(size.x)), height = std::max(1, static_cast<int>(size.y));
    const bool fromCache = !bytes;
    ThumbnailLoader::Decoded done(
        this, [this, forTicket = ticket, fromCache](std::shared_ptr<Texture> texture, bool tooLarge) {
            OnDecoded(forTicket, fromCache, std::move(texture), tooLarge);
        });
    if (fromCache)
        decoder->DecodeFile(OrbenoMoreAppsFilesystem::BasePath() + *cachePath, curData->thumbnail, width, height,
                            std::move(done));
    else
        decoder->DecodeBytes(std::move(bytes), curData->thumbnail, width, height, std::move(done));
}

void OrbenoMoreAppsItem::OnDecoded(std::uint64_t forTicket, bool fromCache, std::shared_ptr<Texture> texture,
                                   bool tooLarge) {
    if (forTicket != ticket || picture != Picture::Decoding) return;
    RawImage* slot = ri_thumbnail.Get();
    if (!wanted || !slot) {
        picture = Picture::None;  // let go while it was decoding
        return;
    }
    if (texture) {
        picture = Picture::Shown;
        slot->texture = std::move(texture);
        slot->Owner().SetActive(true);
        return;
    }
    if (tooLarge) {
        picture = Picture::TooLarge;  // the decoder said so once; no other copy would be smaller
        return;
    }
    picture = Picture::Failed;
    // A damaged cache file would stay damaged for good: drop it and fetch
    // the picture again, once per opening of the panel.
    if (fromCache && !refetched && storage) {
        refetched = true;
        picture = Picture::None;
        Log::Error("Cached thumbnail \"" + *cachePath + "\" does not decode; it is downloaded again");
        OrbenoMoreAppsFilesystem::Remove(*cachePath);
        RequestDownload();
    }
}

void OrbenoMoreAppsItem::ReleaseThumbnail() {
    wanted = false;
    if (picture == Picture::Shown) picture = Picture::None;
    if (RawImage* slot = ri_thumbnail.Get(); slot && slot->texture) {
        slot->texture.reset();
        slot->Owner().SetActive(false);
    }
}

void OrbenoMoreAppsItem::ForgetFailure() {
    refetched = false;
    if (picture == Picture::Failed) picture = Picture::None;
}

std::size_t OrbenoMoreAppsItem::ThumbnailBytes() const {
    const RawImage* slot = ri_thumbnail.Get();
    return slot && slot->texture ? static_cast<std::size_t>(slot->texture->width) * slot->texture->height * 4 : 0;
}

void OrbenoMoreAppsItem::OnClick() {
    if (curData) ParentalGate::OpenURL(curData->url);
}
