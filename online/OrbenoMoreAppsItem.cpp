#include "online/OrbenoMoreAppsItem.h"

#include "engine/app/Application.h"
#include "engine/backend/FileStorage.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "online/OrbenoMoreAppsFilesystem.h"
#include "online/ParentalGate.h"

const std::map<DeviceLanguage, OrbenoMoreAppsItem::LanguageData> OrbenoMoreAppsItem::LangDatas{
    {LocalizationManager::English, {"English", "FREE DOWNLOAD"}}};

std::optional<std::string> OrbenoMoreAppsItem::CachePath(const std::string& language, const std::string& thumbnail) {
    // Only the file name part, so that no folder in the name reaches out of the cache.
    std::string name = thumbnail.substr(thumbnail.find_last_of('/') + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.erase(dot);
    return "/Thumbnail/" + language + "/" + name + ".ima";
}

void OrbenoMoreAppsItem::Set(const std::optional<FBDB_DATA>& data, FileStorage* storage) {
    curData = data;
    if (!data) return;

    std::string language = "English";
    if (auto found = LangDatas.find(Application::SystemLanguage()); found != LangDatas.end()) {
        language = found->second.language;
        if (Text* label = txt_download.Get()) label->SetText(found->second.download);
    }

    const std::string remotePath = "/Thumbnail/" + language + "/" + data->thumbnail;
    const std::optional<std::string> cachePath = CachePath(language, data->thumbnail);
    if (!cachePath) {
        Log::Error("Thumbnail \"" + data->thumbnail + "\" has no usable file name; it is not loaded");
        return;
    }

    if (OrbenoMoreAppsFilesystem::FileExists(*cachePath)) {
        if (auto bytes = OrbenoMoreAppsFilesystem::Load(*cachePath)) ShowThumbnail(*bytes);
        return;
    }
    if (!storage) return;

    // The cache is written by the download's own completion, not the entry's:
    // an entry dropped by a rebuild still leaves its picture cached.
    Callback<const std::vector<std::uint8_t>&> show(this, &OrbenoMoreAppsItem::ShowThumbnail);
    storage->Download(remotePath, maxThumbnailBytes,
                      [cachePath = *cachePath, remotePath, show](const FileStorage::Result& result) {
                          if (!result.Ok()) {
                              Log::Error("Thumbnail \"" + remotePath + "\" not loaded: " + result.message);
                              return;
                          }
                          OrbenoMoreAppsFilesystem::Save(cachePath, result.bytes);
                          Log::Info("Load Storage " + cachePath);
                          show(result.bytes);
                      });
}

void OrbenoMoreAppsItem::OnClick() {
    if (curData) ParentalGate::OpenURL(curData->url);
}

void OrbenoMoreAppsItem::ShowThumbnail(const std::vector<std::uint8_t>& bytes) {
    RawImage* picture = ri_thumbnail.Get();
    if (!picture) return;
    // PNG or JPEG only, within the decoder's size limits; anything else is
    // logged by the decoder and the entry stays without a picture.
    auto texture = ImageDecoder::DecodeBytes(bytes, curData ? curData->thumbnail : "thumbnail");
    if (!texture) return;
    picture->texture = std::move(texture);
    picture->Owner().SetActive(true);
}
