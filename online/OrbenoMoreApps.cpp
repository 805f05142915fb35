/*
 * Keeps the list of apps in step with a database node. The newest event's text goes through
 * ReadNext to a background worker, comes back to the main thread in OnRead, and after a short
 * delay SettingItems filters it into shown. The live entries are then matched to shown by
 * position: surplus ones are destroyed, changed ones refilled, and missing ones built a few at a
 * time from Update. Update also looks after the thumbnails while the panel is open. Init comes
 * first, since it makes the storage the entries are given.
 */
#include "online/OrbenoMoreApps.h"

#include <algorithm>
#include <utility>

#include "content/AudioFX_Manager.h"
#include "content/GameIdentity.h"
#include "content/Localization_UIText.h"
#include "engine/app/Application.h"
#include "engine/backend/BackendClient.h"
#include "engine/core/Callback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/BackgroundWorker.h"
#include "online/OrbenoMoreAppsItem.h"
#include "online/ThumbnailLoader.h"

// A device language without an entry here leaves the title as it was authored.
const std::map<DeviceLanguage, OrbenoMoreApps::LanguageData> OrbenoMoreApps::LangDatas{
    {LocalizationManager::English, {"Fun & New Applications"}}};

void OrbenoMoreApps::Init(const std::shared_ptr<BackendClient>& backend) {
    if (!backend) return;
    BackendConfig::AppOptions options;
    if (const BackendConfig::AppOptions* configured = backend->Config().App(appName)) options = *configured;
    // Applied after the configured options are copied, so the scene's id replaces only that one
    // field.
    if (!AppId_Android.empty()) options.appId = AppId_Android;
    if (fbapp_moreapps) return;

    client = backend;
    fbapp_moreapps = &client->CreateApp(appName, options);
    storage = &fbapp_moreapps->Storage();
    StartListener(fbapp_moreapps->RealtimeDatabase());
}

void OrbenoMoreApps::StartListener(Database& database) {
    Callback<const DatabaseEvent&> handler(this, &OrbenoMoreApps::OnValueChanged);
    // The handler is captured by value, since events arrive after this method has returned.
    subscription = database.Listen(nodePath, [handler](const DatabaseEvent& event) { handler(event); });
}

// Defined here, where BackgroundWorker is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
OrbenoMoreApps::OrbenoMoreApps() = default;
OrbenoMoreApps::~OrbenoMoreApps() = default;

void OrbenoMoreApps::OnValueChanged(const DatabaseEvent& event) {
    if (event.Failed()) {
        Log::Error(event.error);
        return;
    }
    // Replaces a document still waiting: if B and C arrive while A is read, B is dropped and C is
    // read next.
    nextDocument = event.json;
    if (!reading) ReadNext();
}

void OrbenoMoreApps::ReadNext() {
    if (!nextDocument) return;
    reading = true;
    Callback<std::shared_ptr<Read>> done(this, &OrbenoMoreApps::OnRead);
    Background().Run([&queue = OwnerScene().mainThread, text = std::move(*nextDocument), done] {
        auto read = std::make_shared<Read>();
        // An absent node and an unreadable document both give no document; this flag lets OnRead
        // tell them apart.
        read->absent = !text;
        read->document = FBDB_DATAS::FromJson(text, &read->why);
        queue.Post([done, read] { done(read); });
    });
    // Moving the text out leaves the outer optional engaged, so without the reset OnRead would
    // start another read of a moved-from text.
    nextDocument.reset();
}

void OrbenoMoreApps::OnRead(std::shared_ptr<Read> read) {
    reading = false;
    if (!read->absent && !read->document) {
        // What is shown stays; a later change may bring a good document.
        Log::Error("The more-apps catalogue is not readable: " + read->why);
    } else {
        datas = std::move(read->document);
        // A rebuild already waiting takes the newest document.
        if (!IsInvoking("SettingItems")) Invoke("SettingItems", 0.1f, this, &OrbenoMoreApps::SettingItems);
    }
    // Starts on a document that arrived during the read; with none waiting it returns at once.
    ReadNext();
}

void OrbenoMoreApps::SettingItems() {
    if (!datas) return;
    const std::string ownIdentifier = GameIdentifier;
    shown.clear();
    std::size_t listed = 0;
    for (const FBDB_DATA& element : datas->datas) {
        if (element.bundleid == ownIdentifier) continue;
        // Counts past the cap as well, so the log can give the full number. It is logged again
        // only when that number changes.
        ++listed;
        if (shown.size() < maxEntries) shown.push_back(element);
    }
    if (listed > maxEntries && listed != loggedListed)
        Log::Info("The more-apps catalogue lists " + std::to_string(listed) + " apps; the first " +
                  std::to_string(maxEntries) + " are shown");
    loggedListed = listed;

    // Entries already built are filled again where their app changed; the
    // ones to add come a few a frame (BuildSome), the ones left over go.
    std::vector<OrbenoMoreAppsItem*> entries = LiveEntries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // With 10 entries and 7 apps, entries 7 to 9 go; with 13 apps, all 10 stay and BuildSome
        // adds three.
        if (i >= shown.size()) {
            Destroy(entries[i]->Owner());
            entries[i]->Owner().SetActive(false);  // takes no room from now
        } else if (!entries[i]->curData || *entries[i]->curData != shown[i]) {
            entries[i]->Set(shown[i], storage);
        }
    }
    BuildSome();
    FitLayout();
}

void OrbenoMoreApps::Update() {
    if (BuildSome()) FitLayout();
    LoadVisibleThumbnails();
}

bool OrbenoMoreApps::BuildSome() {
    LayoutGroup* list = lg_contentparent.Get();
    if (!list) return false;
    // The number of live entries is also the index of the next app to build. With 10 live and 17
    // to show, this call makes four and the next one three. The template has to carry an
    // OrbenoMoreAppsItem, because LiveEntries counts by it.
    std::size_t count = LiveEntries().size();
    bool built = false;
    for (std::size_t made = 0; count < shown.size() && made < entriesPerFrame; ++made, ++count) {
        GameObject& entry = OwnerScene().Instantiate(tpl_item, &list->Owner());
        if (auto* item = entry.GetComponent<OrbenoMoreAppsItem>()) {
            item->loader = Loader();
            item->Set(shown[count], storage);
        }
        built = true;
    }
    return built;
}

void OrbenoMoreApps::FitLayout() {
    if (ContentSizeFitter* fitter = csf_contentparent.Get()) fitter->FitNow();
    if (LayoutGroup* list = lg_contentparent.Get()) list->LayoutNow();
}

namespace {
// The rectangle's bottom and top on the canvas.
std::pair<float, float> VerticalSpan(const RectTransform& rect) {
    const Affine world = rect.WorldMatrix();
    // A negative scale can swap the two corners, hence the min and max.
    const float a = world.Apply(rect.LocalMin()).y, b = world.Apply(rect.LocalMax()).y;
    return {std::min(a, b), std::max(a, b)};
}
}  // namespace

void OrbenoMoreApps::LoadVisibleThumbnails() {
    ScrollRect* scroll = sr_list.Get();
    if (!scroll || !IsOpen()) return;
    const auto [viewBottom, viewTop] = VerticalSpan(scroll->Owner().Transform());
    std::vector<OrbenoMoreAppsItem*> entries = LiveEntries(), hidden;
    std::size_t bytes = 0;
    for (OrbenoMoreAppsItem* item : entries) {
        const auto [bottom, top] = VerticalSpan(item->Owner().Transform());
        // Edges that only touch do not count: in a view from 0 to 600, an entry from 600 to 700 is
        // hidden and one from 590 to 690 is in view.
        if (top > viewBottom && bottom < viewTop)
            item->ShowThumbnail();
        else
            hidden.push_back(item);
        bytes += item->ThumbnailBytes();
    }
    // Over the budget, the pictures out of view go; they come back in view.
    for (OrbenoMoreAppsItem* item : hidden) {
        // With 40 MiB held against the 32 MiB budget and hidden pictures of 5 MiB each, two are
        // released, leaving 30.
        if (bytes <= thumbnailBudget) break;
        bytes -= item->ThumbnailBytes();
        item->ReleaseThumbnail();
    }
}

std::vector<OrbenoMoreAppsItem*> OrbenoMoreApps::LiveEntries() const {
    std::vector<OrbenoMoreAppsItem*> entries;
    LayoutGroup* list = lg_contentparent.Get();
    if (!list) return entries;
    GameObject& content = list->Owner();
    // An entry being destroyed can still be a child; counting it would keep BuildSome from filling
    // its place.
    for (std::size_t i = 0; i < content.ChildCount(); ++i)
        if (GameObject& child = content.Child(i); !child.IsDestroying())
            if (auto* item = child.GetComponent<OrbenoMoreAppsItem>()) entries.push_back(item);
    return entries;
}

BackgroundWorker& OrbenoMoreApps::Background() {
    if (!background) background = BackgroundWorker::Make();
    return *background;
}

std::shared_ptr<ThumbnailLoader> OrbenoMoreApps::Loader() {
    if (!loader) loader = std::make_shared<ThumbnailLoader>(OwnerScene().mainThread, Background());
    return loader;
}

void OrbenoMoreApps::Open() {
    if (ScrollRect* scroll = sr_list.Get()) scroll->SetVerticalNormalizedPosition(1);
    // A title that is a localized label follows the text language with the
    // rest of the panel; the device's table only fills one that is not.
    if (auto found = LangDatas.find(Application::SystemLanguage()); found != LangDatas.end())
        if (Text* title = txt_title.Get(); title && !title->Owner().GetComponent<Localization_UIText>())
            title->SetText(found->second.title);
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayButton_FX();
    if (CanvasGroup* group = Group()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
    for (OrbenoMoreAppsItem* item : LiveEntries()) item->ForgetFailure();
    // Comes after the alpha is raised, because it does nothing while IsOpen is false.
    LoadVisibleThumbnails();
}

void OrbenoMoreApps::Close() {
    if (AudioFX_Manager* effects = AudioFX_Manager::Instance()) effects->PlayButton_FX();
    if (CanvasGroup* group = Group()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
    // The alpha is already 0, so Update does not load these pictures again while the panel is
    // closed.
    for (OrbenoMoreAppsItem* item : LiveEntries()) item->ReleaseThumbnail();
}

bool OrbenoMoreApps::IsOpen() {
    CanvasGroup* group = Group();
    // The alpha is the only record of being open, so Open and Close have to set it; a panel
    // without a group counts as closed.
    return group && group->alpha > 0;
}

CanvasGroup* OrbenoMoreApps::Group() {
    if (!canvasGroup) canvasGroup = Owner().GetComponent<CanvasGroup>();
    return canvasGroup.Get();
}
