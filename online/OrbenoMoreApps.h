#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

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
class Database;
class FileStorage;
struct DatabaseEvent;

// The lobby's list of the maker's other apps. The list lives in the
// realtime database of the catalogue's own backend project, reached through
// a second app instance; it is rebuilt whenever the node changes. The
// game's own entry is left out.
class OrbenoMoreApps : public Component {
public:
    struct LanguageData {
        std::string title;
    };
    // By the device's language, not the game's.
    static const std::map<DeviceLanguage, LanguageData> LangDatas;
    static constexpr const char* appName = "FB_MoreApps";
    static constexpr const char* nodePath = "/android";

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

private:
    std::shared_ptr<BackendClient> client;
    DatabaseSubscription subscription;
    Ref<CanvasGroup> canvasGroup;

    void StartListener(Database& database);
    void OnValueChanged(const DatabaseEvent& event);
    void SettingItems();
    CanvasGroup* Group();
};
