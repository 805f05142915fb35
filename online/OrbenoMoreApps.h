#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/LocalizationManager.h"
#include "engine/backend/DatabaseSubscription.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/FBDB_DATAS.h"

class BackendApp;
class BackendClient;
class BackgroundWorker;
class Database;
class FileStorage;
class OrbenoMoreAppsItem;
class ThumbnailLoader;
struct DatabaseEvent;

// The lobby's list of the maker's other apps. The list lives in the
// realtime database of the catalogue's own backend project, reached through
// a second app instance; it is rebuilt whenever the node changes. The
// game's own entry is left out.
//
// However long or busy the catalogue, the lobby stays smooth: documents are
// read off the main thread, at most maxEntries entries are listed and
// built a few a frame, a rebuild refills only the entries whose app
// changed, and thumbnails are decoded only for entries in view of the open
// panel, all of them together within thumbnailBudget.
class OrbenoMoreApps : public Component {
public:
    struct LanguageData {
        std::string title;
    };
    // By the device's language, not the game's.
    static const std::map<DeviceLanguage, LanguageData> LangDatas;
    static constexpr const char* appName = "FB_MoreApps";
    static constexpr const char* nodePath = "/android";
    static constexpr std::size_t maxEntries = 200;
    static constexpr std::size_t entriesPerFrame = 4;
    static constexpr std::size_t thumbnailBudget = 32u * 1024 * 1024;

    ObjectTemplate tpl_item;  // carries an OrbenoMoreAppsItem
    Ref<LayoutGroup> lg_contentparent;
    Ref<ContentSizeFitter> csf_contentparent;
    Ref<ScrollRect> sr_list;
    Ref<Text> txt_title;
    FileStorage* storage = nullptr;        // of fbapp_moreapps
    BackendApp* fbapp_moreapps = nullptr;  // made once per run
    std::string AppId_Android;             // the settings file's, unless the scene sets one
    std::optional<FBDB_DATAS> datas;

    // Connects to the catalogue's project and subscribes to its node; a
    // second call changes nothing. The client is kept while the list lives.
    void Init(const std::shared_ptr<BackendClient>& client);
    void Open();
    void Close();
    bool IsOpen();

    OrbenoMoreApps();
    ~OrbenoMoreApps() override;
    void Update() override;

private:
    std::shared_ptr<BackendClient> client;
    DatabaseSubscription subscription;
    Ref<CanvasGroup> canvasGroup;
    std::unique_ptr<BackgroundWorker> background;
    std::shared_ptr<ThumbnailLoader> loader;  // after `background` and `client`: goes first

    // The document being read off the main thread, and the newest one
    // waiting behind it (the node's text; none for an absent node).
    bool reading = false;
    std::optional<std::optional<std::string>> nextDocument;
    struct Read {
        bool absent = false;  // the node does not exist
        std::optional<FBDB_DATAS> document;
        std::string why;
    };

    std::vector<FBDB_DATA> shown;  // what the list is to show, in order
    std::size_t loggedListed = 0;

    void StartListener(Database& database);
    void OnValueChanged(const DatabaseEvent& event);
    void ReadNext();
    void OnRead(std::shared_ptr<Read> read);
    void SettingItems();
    bool BuildSome();  // whether it built any
    void FitLayout();
    void LoadVisibleThumbnails();
    std::vector<OrbenoMoreAppsItem*> LiveEntries() const;
    BackgroundWorker& Background();
    std::shared_ptr<ThumbnailLoader> Loader();
    CanvasGroup* Group();
};
