#include "online/OrbenoMoreApps.h"

#include "content/GameIdentity.h"
#include "engine/app/Application.h"
#include "engine/backend/BackendClient.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "online/OrbenoMoreAppsItem.h"

const std::map<DeviceLanguage, OrbenoMoreApps::LanguageData> OrbenoMoreApps::LangDatas{
    {LocalizationManager::English, {"Fun & New Applications"}}};

void OrbenoMoreApps::Init(const std::shared_ptr<BackendClient>& backend) {
    if (!backend) return;
    BackendConfig::AppOptions options;
    if (const BackendConfig::AppOptions* configured = backend->Config().App(appName)) options = *configured;
    if (!AppId_Android.empty()) options.appId = AppId_Android;
    if (fbapp_moreapps) return;

    client = backend;
    fbapp_moreapps = &client->CreateApp(appName, options);
    storage = &fbapp_moreapps->Storage();
    StartListener(fbapp_moreapps->RealtimeDatabase());
}

void OrbenoMoreApps::StartListener(Database& database) {
    Callback<const DatabaseEvent&> handler(this, &OrbenoMoreApps::OnValueChanged);
    subscription = database.Listen(nodePath, [handler](const DatabaseEvent& event) { handler(event); });
}

void OrbenoMoreApps::OnValueChanged(const DatabaseEvent& event) {
    if (event.Failed()) {
        Log::Error(event.error);
        return;
    }
    std::string why;
    std::optional<FBDB_DATAS> document = FBDB_DATAS::FromJson(event.json, &why);
    if (event.json && !document) {
        // What is shown stays; a later change may bring a good document.
        Log::Error("The more-apps catalogue is not readable: " + why);
        return;
    }
    datas = std::move(document);
    Invoke("SettingItems", 0.1f, this, &OrbenoMoreApps::SettingItems);
}

void OrbenoMoreApps::SettingItems() {
    if (!datas) return;
    LayoutGroup* list = lg_contentparent.Get();
    if (!list) return;
    GameObject& content = list->Owner();
    for (std::size_t i = 0; i < content.ChildCount(); ++i) Destroy(content.Child(i));

    const std::string ownIdentifier = GameIdentifier;
    for (const FBDB_DATA& element : datas->datas) {
        if (element.bundleid == ownIdentifier) continue;
        GameObject& entry = OwnerScene().Instantiate(tpl_item, &content);
        if (auto* item = entry.GetComponent<OrbenoMoreAppsItem>()) item->Set(element, storage);
    }

    // Entries still being destroyed take no room: they are inactive from now.
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        if (content.Child(i).IsDestroying()) content.Child(i).SetActive(false);
    if (ContentSizeFitter* fitter = csf_contentparent.Get()) fitter->FitNow();
    list->LayoutNow();
}

void OrbenoMoreApps::Open() {
    if (ScrollRect* scroll = sr_list.Get()) scroll->SetVerticalNormalizedPosition(1);
    if (auto found = LangDatas.find(Application::SystemLanguage()); found != LangDatas.end())
        if (Text* title = txt_title.Get()) title->SetText(found->second.title);
    if (CanvasGroup* group = Group()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

void OrbenoMoreApps::Close() {
    if (CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
}

CanvasGroup* OrbenoMoreApps::Group() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<CanvasGroup>();
    return canvasGroup.Get();
}
