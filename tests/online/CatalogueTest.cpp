/*
 * Drives the more-apps panel against a local backend server. A run's check brings in the
 * catalogue, the entries are built from it, their thumbnails are downloaded into a cache folder,
 * and the pictures are decoded once the panel is open. The server answers outside the frame loop,
 * so the tests step frames until a condition holds instead of counting them. Data the server
 * should hold from the beginning is written before Start; later changes go through its admin
 * requests. Server counts, cache files and log lines show what happened where the panel itself
 * does not.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/ImageWriter.h"
#include "online/ThumbnailLoader.h"
#include "tests/online/OnlineTest.h"
#include "tests/support/HeldWorker.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Binary mode keeps picture bytes free of newline translation. A file that cannot be opened reads
// as an empty string, so comparing two files proves something only if one of them is known to
// exist.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the panel lists from the sample catalogue, in the catalogue's order. The game's own entry
// stands before these two in the database and is left out, so Entries()[0] is item 1 there.
const std::vector<std::string> otherApps = {"com.pimogames.bubblecolours", "com.pimogames.littlepiano"};

class CatalogueTest : public OnlineTest {
protected:
    // The order matters: the server's address is known only once it runs, and the settings must
    // hold that address before the run that uses them. Check then sets the online services going.
    // The flags switch on the server's special behaviour.
    void Start(std::vector<std::string> flags = {}) {
        StartServer(std::move(flags));
        WriteSettings(server->Address());
        StartRun();
        manager->Check();
    }
    // Compares the whole list with its order, so a list still being built does not count as shown.
    bool ShowsBundles(const std::vector<std::string>& bundles) {
        return FramesUntil([&] { return EntryBundles() == bundles; });
    }
    // Replaces the whole node, so entries absent from the document are gone, not merged with the
    // old ones.
    void PutCatalogue(const json& document) { server->Admin("PUT", "/admin/database/android", document); }
    // Counted by the server, so a picture taken from the cache leaves the number as it was.
    int Downloads() const { return server->Stats()["downloads"].get<int>(); }
    // The text is only the label; its parent is the object that takes the tap.
    GameObject& DownloadButton(OrbenoMoreAppsItem& item) { return *item.txt_download->Parent(); }
};

TEST_F(CatalogueTest, ShowsTheOtherAppsInOrderWithTheirThumbnailsCachedOnce) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps)) << "the game's own entry is left out";
    for (auto* item : Entries()) EXPECT_EQ(item->txt_download->GetText(), "FREE DOWNLOAD");
    // The server's count alone would not show that an answer reached the disk, so the second
    // picture's file is waited for as well.
    ASSERT_TRUE(FramesUntil([&] { return Downloads() == 2 && fs::exists(CacheFile("littlepiano.ima")); }))
        << "downloaded and cached before the panel opens";
    EXPECT_FALSE(AllThumbnailsShown()) << "decoded only once in view";
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    EXPECT_EQ(Entries()[0]->ri_thumbnail->texture->width, 176) << "the 256-pixel picture scaled to its slot";
    for (const char* name : {"bubblecolours", "littlepiano"}) {
        // The cache keeps the served bytes unchanged under another extension; scaling to the slot
        // touches the decoded texture only.
        EXPECT_EQ(Bytes(CacheFile(std::string(name) + ".ima")), Bytes(samplePictures / (std::string(name) + ".png")));
        EXPECT_TRUE(LogLine("Load Storage /Thumbnail/English/" + std::string(name) + ".ima"));
    }
    // The game's own entry is not listed, so its picture is not fetched either.
    EXPECT_FALSE(fs::exists(CacheFile("pimoletters.ima")));
    EXPECT_EQ(Downloads(), 2);

    moreApps->Open();
    EXPECT_EQ(moreApps->txt_title->GetText(), "Fun & New Applications");
    // Both entries whole in the view, the second not cut at its foot.
    const RectTransform& view = moreApps->sr_list->Owner().Transform();
    const RectTransform& second = Entries()[1]->Owner().Transform();
    // The two rectangles have separate local spaces, so their lower corners are compared in world
    // space. Half a unit is allowed for rounding.
    EXPECT_GE(second.WorldMatrix().Apply(second.LocalMin()).y + 0.5f, view.WorldMatrix().Apply(view.LocalMin()).y);
    // The tap opens nothing yet: the address waits in the gate until the check is passed.
    Tap(DownloadButton(*Entries()[1]));
    ASSERT_TRUE(gate->IsAsking());
    EXPECT_EQ(gate->PendingURL(), "https://example.org/littlepiano");
    EnterGate(true);
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/littlepiano"});
    moreApps->Close();
    for (auto* item : Entries()) EXPECT_EQ(item->ThumbnailBytes(), 0u) << "released with the panel";

    // The next run takes them from the cache.
    StartRun();
    manager->Check();
    ASSERT_TRUE(ShowsBundles(otherApps));
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    // The server kept running across both runs, so its count still includes the first run's two
    // downloads.
    EXPECT_EQ(Downloads(), 2) << "no second download";
    EXPECT_FALSE(LogHas("Load Storage"));
}

TEST_F(CatalogueTest, ADownloadIsWrittenToTheCacheOnTheWorkerNotInAFrame) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    std::vector<BackgroundWorker::Job> jobs;
    // Collects the jobs instead of running them, so the test decides when the disk is written.
    HeldWorker worker(jobs);
    auto loader = std::make_shared<ThumbnailLoader>(scene->mainThread, worker);
    std::optional<bool> cached;
    // The copy goes to a name no catalogue entry uses, so the panel's own downloads cannot create
    // the file looked for below.
    loader->Download(*moreApps->storage, "/Thumbnail/English/littlepiano.png", "/Thumbnail/English/copy.ima",
                     ThumbnailLoader::Downloaded(moreApps, [&](bool saved, auto) { cached = saved; }));
    // Stops at either outcome. A write made within the frame would set cached and fail the next
    // check plainly, instead of running into the time limit.
    ASSERT_TRUE(FramesUntil([&] { return cached || !jobs.empty(); }));
    EXPECT_FALSE(cached) << "the frame that took the answer wrote it to the disk";
    EXPECT_FALSE(fs::exists(CacheFile("copy.ima")));
    EXPECT_EQ(loader->DownloadsRunning(), 0u) << "the next download need not wait for the disk";

    // The jobs write the file here, but the callback is heard only in a later frame, hence the
    // second wait.
    for (auto& job : jobs) job();
    ASSERT_TRUE(FramesUntil([&] { return cached.has_value(); }));
    EXPECT_TRUE(*cached);
    EXPECT_EQ(Bytes(CacheFile("copy.ima")), Bytes(samplePictures / "littlepiano.png"));
    EXPECT_TRUE(LogLine("Load Storage /Thumbnail/English/copy.ima"));
}

TEST_F(CatalogueTest, ThePanelFollowsTheTextLanguage) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    LocalizationManager::Instance().SetCurLanguage(LocalizationManager::Korean);
    moreApps->Open();
    EXPECT_EQ(moreApps->txt_title->GetText(), "새롭고 재미있는 앱");
    // These entries were built before the language changed, so existing labels must follow it, not
    // just newly built ones.
    for (auto* item : Entries()) EXPECT_EQ(item->txt_download->GetText(), "무료 다운로드");
}

TEST_F(CatalogueTest, OpeningShowsTheListFromItsTop) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    PutCatalogue({{"datas",
                   {Entry("a.png", "https://example.org/a", "com.a"), Entry("b.png", "https://example.org/b", "com.b"),
                    Entry("c.png", "https://example.org/c", "com.c")}}});
    ASSERT_TRUE(ShowsBundles({"com.a", "com.b", "com.c"}));
    moreApps->Open();
    moreApps->sr_list->SetVerticalNormalizedPosition(0);
    // A list that fitted its view could not be scrolled away from the top, and the last check
    // would then pass without proving anything. Position 1 is the top, 0 the foot.
    ASSERT_LT(moreApps->sr_list->GetVerticalNormalizedPosition(), 0.5f) << "the list is taller than its view";
    moreApps->Close();
    moreApps->Open();
    EXPECT_EQ(moreApps->sr_list->GetVerticalNormalizedPosition(), 1.0f);
}

TEST_F(CatalogueTest, OtherDeviceLanguagesKeepTheAuthoredTextsAndTheEnglishFolder) {
    // Start cannot pass a device language on to the run, so its steps are repeated here in the
    // same order.
    StartServer();
    WriteSettings(server->Address());
    StartRun(PIMO_VERSION_CODE, 23);
    manager->Check();
    ASSERT_TRUE(ShowsBundles(otherApps));
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    EXPECT_TRUE(fs::exists(CacheFile("bubblecolours.ima")));
    for (auto* item : Entries()) EXPECT_EQ(item->txt_download->GetText(), "무료 다운로드") << "the authored text";
    moreApps->Open();
    EXPECT_EQ(moreApps->txt_title->GetText(), "새롭고 재미있는 앱");
}

TEST_F(CatalogueTest, ASecondChangeBeforeTheRebuildBuildsTheLatestList) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    PutCatalogue({{"datas", {Entry("a.png", "https://example.org/a", "com.a")}}});
    PutCatalogue(
        {{"datas",
          {Entry("b.png", "https://example.org/b", "com.b"), Entry("c.png", "https://example.org/c", "com.c")}}});
    // Frames of no time: the notifications arrive, the timed rebuild waits.
    ASSERT_TRUE(FramesUntil([&] {
        scene->Frame(0);
        // Waits for com.b by name, because the first change also arrives and must not end the
        // wait.
        return moreApps->datas && moreApps->datas->datas.size() == 2 && moreApps->datas->datas[0].bundleid == "com.b";
    }));
    EXPECT_EQ(EntryBundles(), otherApps) << "not rebuilt yet";
    // Long enough for the pending rebuild. It must build from the data as it is now, not as it was
    // when the first change came in.
    scene->Advance(0.1);
    EXPECT_EQ(EntryBundles(), (std::vector<std::string>{"com.b", "com.c"}));
}

TEST_F(CatalogueTest, ARebuildWhileDownloadsRunStillCachesThem) {
    // The delay keeps the downloads running while the catalogue changes underneath them.
    Start({"--delay-ms", "600"});
    ASSERT_TRUE(ShowsBundles(otherApps));
    EXPECT_FALSE(AllThumbnailsShown()) << "the downloads are still under way";
    PutCatalogue(
        {{"datas", {Entry("littlepiano.png", "https://example.org/littlepiano", "com.pimogames.littlepiano")}}});
    // The entry that asked for bubblecolours is gone from here on, so saving its picture must not
    // depend on that entry.
    ASSERT_TRUE(ShowsBundles({"com.pimogames.littlepiano"}));
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(CacheFile("bubblecolours.ima")); }))
        << "the dropped entry's download is still cached";
    EXPECT_EQ(Bytes(CacheFile("bubblecolours.ima")), Bytes(samplePictures / "bubblecolours.png"));
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
}

TEST_F(CatalogueTest, ANewAddressKeepsTheEntrysPictureWhereANewThumbnailReplacesIt) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    // Kept to compare by pointer: a picture decoded again would have equal pixels but would not be
    // the same texture.
    const auto shown = Entries()[0]->ri_thumbnail->texture;
    const int downloads = Downloads();

    // Only one member changes, so the update has to be merged into the entry already known. Item 1
    // is the panel's first entry, since the game's own is item 0.
    server->Admin("PUT", "/admin/database/android/datas/1/url", "https://example.org/moved");
    ASSERT_TRUE(FramesUntil([&] { return Entries()[0]->curData->url == "https://example.org/moved"; }));
    EXPECT_EQ(Entries()[0]->ri_thumbnail->texture, shown) << "the same picture, never taken down";
    EXPECT_TRUE(Entries()[0]->ri_thumbnail->Owner().ActiveSelf());
    Tap(DownloadButton(*Entries()[0]));
    EXPECT_EQ(gate->PendingURL(), "https://example.org/moved");

    server->Admin("PUT", "/admin/database/android/datas/1/thumbnail", "littlepiano.png");
    ASSERT_TRUE(FramesUntil([&] { return Entries()[0]->curData->thumbnail == "littlepiano.png"; }));
    // Looked at as soon as the new name is in, before waiting for its picture: the old picture
    // must not stay up under the new data.
    EXPECT_NE(Entries()[0]->ri_thumbnail->texture, shown);
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    EXPECT_EQ(Downloads(), downloads) << "the other picture is cached already";
}

TEST_F(CatalogueTest, ThumbnailNamesStayInsideTheCacheFolder) {
    fs::create_directories(folder.path / "server/storage/Thumbnail/English/sub");
    // The server keeps this picture in a subfolder. The download uses the full name, while the
    // cache uses only its last part, so sub/pic.png becomes pic.ima.
    fs::copy_file(samplePictures / "littlepiano.png", folder.path / "server/storage/Thumbnail/English/sub/pic.png");
    WriteServerData({{"Android_Version", "1"}}, {{"android",
                                                  {{"datas",
                                                    {Entry("sub/pic.png", "https://example.org/pic", "com.pic"),
                                                     Entry("..", "https://example.org/dots", "com.dots"),
                                                     Entry("", "https://example.org/empty", "com.empty")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.pic", "com.dots", "com.empty"}));
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(CacheFile("pic.ima")); }));
    EXPECT_EQ(Bytes(CacheFile("pic.ima")), Bytes(samplePictures / "littlepiano.png"));
    EXPECT_FALSE(fs::exists(folder.path / "data/Thumbnail/English/sub"));
    EXPECT_TRUE(LogHas("Thumbnail \"..\" has no usable file name"));
    EXPECT_TRUE(LogHas("Thumbnail \"\" has no usable file name"));
    // Names without a usable file part are not requested at all, so only pic.png counts.
    EXPECT_EQ(Downloads(), 1);
    // An entry without a picture still leads to its store page.
    moreApps->Open();
    Tap(DownloadButton(*Entries()[1]));
    EXPECT_EQ(gate->PendingURL(), "https://example.org/dots");
}

TEST_F(CatalogueTest, LargePicturesAreScaledToTheirSlotAndOversizedOnesRefused) {
    // Both pictures are twice as wide as high, and the size limit lies between them.
    for (auto [name, width, height] : {std::tuple{"big.png", 2048, 1024}, std::tuple{"huge.png", 4096, 2048}}) {
        Texture picture(width, height);
        std::fill(picture.rgba.begin(), picture.rgba.end(), 200);
        ASSERT_TRUE(ImageWriter::SavePNG(picture, folder.path / "server/storage/Thumbnail/English" / name));
    }
    WriteServerData({{"Android_Version", "1"}}, {{"android",
                                                  {{"datas",
                                                    {Entry("big.png", "https://example.org/big", "com.big"),
                                                     Entry("huge.png", "https://example.org/huge", "com.huge")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.big", "com.huge"}));
    moreApps->Open();
    ASSERT_TRUE(FramesUntil([&] { return Entries()[0]->ri_thumbnail->texture != nullptr; }));
    EXPECT_EQ(Entries()[0]->ri_thumbnail->texture->width, 176);
    // The proportions are kept: 2048 to 176 is the same scale as 1024 to 88.
    EXPECT_EQ(Entries()[0]->ri_thumbnail->texture->height, 88);
    // Four bytes a pixel at the scaled size, 61952 in all; the full picture would take 8 MiB.
    EXPECT_EQ(Entries()[0]->ThumbnailBytes(), 176u * 88 * 4);
    ASSERT_TRUE(WaitForLog("Image refused: huge.png: size 4096x2048 is too large for a thumbnail"));
    // The picture object is hidden, so a refused thumbnail leaves no blank image in the entry.
    EXPECT_FALSE(Entries()[1]->ri_thumbnail->Owner().ActiveSelf());
}

TEST_F(CatalogueTest, ALongCatalogueShowsItsFirstEntriesBuiltAFewAFrame) {
    json many = json::array();
    // No pictures are written for these names; only the building of the list matters here.
    for (int i = 0; i < 1000; ++i)
        many.push_back(Entry("app" + std::to_string(i) + ".png", "https://example.org/" + std::to_string(i),
                             "com.app" + std::to_string(i)));
    WriteServerData({{"Android_Version", "1"}}, {{"android", {{"datas", many}}}});
    Start();
    ASSERT_TRUE(FramesUntil([&] { return !Entries().empty(); }));
    // Allows two batches, in case a second one has been built by the time the list is looked at.
    EXPECT_LE(Entries().size(), 2 * OrbenoMoreApps::entriesPerFrame) << "not all in one frame";
    ASSERT_TRUE(FramesUntil([&] { return Entries().size() == OrbenoMoreApps::maxEntries; }));
    // Time for further batches to arrive, if building went on past the limit.
    scene->Advance(1);
    EXPECT_EQ(Entries().size(), OrbenoMoreApps::maxEntries);
    // Index 199 is the last of 200, so the entries kept are the first ones in catalogue order.
    EXPECT_EQ(EntryBundles()[199], "com.app199");
    EXPECT_EQ(CountLog("The more-apps catalogue lists 1000 apps; the first 200 are shown"), 1);
}

TEST_F(CatalogueTest, ADamagedCachedThumbnailIsFetchedAgainOncePerOpening) {
    // Two kinds of damage: a short file that is no picture, and one a single byte over the
    // loader's limit.
    const std::string damages[] = {"not a picture", std::string(ThumbnailLoader::maxBytes + 1, 'x')};
    for (const std::string& damage : damages) {
        SCOPED_TRACE(damage.size());
        folder.Write("data/Thumbnail/English/bubblecolours.ima", damage);
        // Otherwise the second pass could find the first pass's message about the damaged file.
        Log::Clear();
        Start();
        ASSERT_TRUE(ShowsBundles(otherApps));
        // The picture not cached yet comes first, apart from the one counted below.
        ASSERT_TRUE(FramesUntil([&] { return fs::exists(CacheFile("littlepiano.ima")); }));
        // Taken anew in each pass: 1 in the first, for littlepiano, and 0 in the second, where
        // that file is cached already and the server is a new one.
        const int before = Downloads();
        moreApps->Open();
        ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
        EXPECT_EQ(Downloads(), before + 1);
        EXPECT_TRUE(LogHas("Cached thumbnail \"/Thumbnail/English/bubblecolours.ima\" does not decode"));
        EXPECT_EQ(Bytes(CacheFile("bubblecolours.ima")), Bytes(samplePictures / "bubblecolours.png"));
        // The next pass starts its own server, with its download count at zero.
        server.reset();
    }
}

TEST_F(CatalogueTest, APictureRefusedForItsSizeIsNotFetchedAgainInTheRun) {
    const fs::path storage = folder.path / "server/storage/Thumbnail/English";
    for (auto [name, side] : {std::tuple{"huge.png", 4096}, std::tuple{"small.png", 64}}) {
        Texture picture(side, side / 2);
        std::fill(picture.rgba.begin(), picture.rgba.end(), 200);
        ASSERT_TRUE(ImageWriter::SavePNG(picture, storage / name));
    }
    WriteServerData({{"Android_Version", "1"}}, {{"android",
                                                  {{"datas",
                                                    {Entry("huge.png", "https://example.org/huge", "com.huge"),
                                                     Entry("small.png", "https://example.org/small", "com.small")}}}}});
    Log::Clear();
    Start();
    ASSERT_TRUE(ShowsBundles({"com.huge", "com.small"}));
    // The large picture reaches the cache as well: its dimensions are judged at decoding, not at
    // download.
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(CacheFile("huge.ima")) && fs::exists(CacheFile("small.ima")); }));
    const int before = Downloads();
    // The second opening shows that the refusal is remembered. Close releases the small picture,
    // so waiting for its texture again proves the loader got past the large one.
    for (int opening = 0; opening < 2; ++opening) {
        moreApps->Open();
        // Decoded after the refused picture, in order.
        ASSERT_TRUE(FramesUntil([&] { return Entries()[1]->ri_thumbnail->texture != nullptr; }));
        EXPECT_FALSE(Entries()[0]->ri_thumbnail->Owner().ActiveSelf());
        moreApps->Close();
    }
    EXPECT_EQ(Downloads(), before);
    EXPECT_TRUE(fs::exists(CacheFile("huge.ima")));
    EXPECT_EQ(CountLog("Image refused: huge.png: size 4096x2048 is too large for a thumbnail"), 1);
    // That message goes with fetching a damaged file again. A picture refused for its size is
    // intact, and another download would bring the same one.
    EXPECT_FALSE(LogHas("does not decode"));
}

TEST(CachePath, IsTheFileNameWithoutExtensionInTheLanguageFolder) {
    struct Case {
        const char* thumbnail;
        std::optional<std::string> cache;
    };
    // The last path part is taken and only its last extension dropped, so a.b.jpg gives a.b.ima.
    // Folders do not count, which means pic.png and sub/pic.png share one cache file. An empty
    // last part, or one of dots alone as listed here, gives no path.
    const Case cases[] = {
        {"pic.png", "/Thumbnail/English/pic.ima"},
        {"sub/pic.png", "/Thumbnail/English/pic.ima"},
        {"../../../etc/evil.png", "/Thumbnail/English/evil.ima"},
        {"a.b.jpg", "/Thumbnail/English/a.b.ima"},
        {"noextension", "/Thumbnail/English/noextension.ima"},
        {"", std::nullopt},
        {".", std::nullopt},
        {"..", std::nullopt},
        {"sub/..", std::nullopt},
        {"sub/", std::nullopt},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.thumbnail);
        EXPECT_EQ(OrbenoMoreAppsItem::CachePath("English", test.thumbnail), test.cache);
    }
}

TEST_F(CatalogueTest, BadNewsFromTheDatabaseLeavesTheListAsItIs) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));

    PutCatalogue({{"datas", "not a list"}});
    ASSERT_TRUE(WaitForLog("The more-apps catalogue is not readable: \"datas\" is not a list"));
    // Well beyond the rebuild delay, so an unwanted rebuild would have shown by now.
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);

    server->Admin("PUT", "/admin/database/android", nullptr);  // the node goes
    scene->Advance(0.5);
    // The data is dropped with the node, yet the entries built from it stay.
    ASSERT_TRUE(FramesUntil([&] { return !moreApps->datas; }));
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);

    // Ends the subscription from the server's side; the list must outlive it.
    server->Admin("POST", "/admin/event", {{"event", "cancel"}});
    ASSERT_TRUE(WaitForLog("the database cancelled the subscription"));
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);
}

TEST_F(CatalogueTest, ACutStreamReconnectsAndSeesLaterChanges) {
    Start({"--cut-after", "1"});
    ASSERT_TRUE(ShowsBundles(otherApps));
    // The change is made only after a second connection, so the first one cannot have delivered
    // it.
    ASSERT_TRUE(FramesUntil([&] { return server->Stats()["streamConnections"].get<int>() >= 2; }));
    PutCatalogue({{"datas", {Entry("b.png", "https://example.org/b", "com.b")}}});
    ASSERT_TRUE(ShowsBundles({"com.b"}));
}

TEST_F(CatalogueTest, AnOversizedThumbnailIsRefusedAndNotCached) {
    // One byte over the limit, the smallest size that must be refused.
    Start({"--oversize", std::to_string(OrbenoMoreAppsItem::maxThumbnailBytes + 1)});
    ASSERT_TRUE(ShowsBundles(otherApps));
    // One refusal for each of the two listed apps.
    ASSERT_TRUE(FramesUntil([&] { return CountLog("not loaded") == 2; }));
    EXPECT_FALSE(fs::exists(CacheFile("bubblecolours.ima")));
    for (auto* item : Entries()) EXPECT_FALSE(item->ri_thumbnail->Owner().ActiveSelf());
    EXPECT_FALSE(LogHas("Load Storage"));
}

TEST_F(CatalogueTest, APictureThatIsNotPngOrJpegIsNotShown) {
    // The name says PNG but the content does not; the content decides.
    folder.Write("server/storage/Thumbnail/English/fake.png", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    WriteServerData({{"Android_Version", "1"}},
                    {{"android", {{"datas", {Entry("fake.png", "https://example.org/f", "com.f")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.f"}));
    moreApps->Open();
    ASSERT_TRUE(WaitForLog("Image refused: fake.png: not a PNG or JPEG"));
    EXPECT_FALSE(Entries()[0]->ri_thumbnail->Owner().ActiveSelf());
}

TEST_F(CatalogueTest, HostileAddressesAreNeverOpened) {
    // The third address begins like a good one but carries a line break and more text, so checking
    // the scheme alone would not be enough.
    WriteServerData({{"Android_Version", "1"}},
                    {{"android",
                      {{"datas",
                        {Entry("a.png", "javascript:alert(1)", "com.a"), Entry("b.png", "file:///etc/passwd", "com.b"),
                         Entry("c.png", "https://example.org/ok\n--new-window", "com.c")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.a", "com.b", "com.c"}));
    for (auto* item : Entries()) {
        // Called directly, so the panel need not be open. The address must be refused before the
        // gate asks, not after it is passed.
        item->OnClick();
        EXPECT_FALSE(gate->IsAsking()) << item->curData->url;
    }
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(CountLog("Refused to open the address"), 3);
}

}  // namespace
