#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/online/OnlineTest.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::string> otherApps = {"com.pimogames.bubblecolours", "com.pimogames.littlepiano"};

class CatalogueTest : public OnlineTest {
protected:
    void Start(std::vector<std::string> flags = {}) {
        StartServer(std::move(flags));
        WriteSettings(server->Address());
        StartRun();
        manager->Check();
    }
    bool ShowsBundles(const std::vector<std::string>& bundles) {
        return FramesUntil([&] { return EntryBundles() == bundles; });
    }
    void PutCatalogue(const json& document) { server->Admin("PUT", "/admin/database/android", document); }
    int Downloads() const { return server->Stats()["downloads"].get<int>(); }
    GameObject& DownloadButton(OrbenoMoreAppsItem& item) { return *item.txt_download->Parent(); }
};

TEST_F(CatalogueTest, ShowsTheOtherAppsInOrderWithTheirThumbnailsCachedOnce) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps)) << "the game's own entry is left out";
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
    for (auto* item : Entries()) EXPECT_EQ(item->txt_download->GetText(), "FREE DOWNLOAD");
    EXPECT_EQ(Entries()[0]->ri_thumbnail->texture->width, 256);
    for (const char* name : {"bubblecolours", "littlepiano"}) {
        EXPECT_EQ(Bytes(CacheFile(std::string(name) + ".ima")), Bytes(samplePictures / (std::string(name) + ".png")));
        EXPECT_TRUE(LogLine("Load Storage /Thumbnail/English/" + std::string(name) + ".ima"));
    }
    EXPECT_FALSE(fs::exists(CacheFile("pimoletters.ima")));
    EXPECT_EQ(Downloads(), 2);

    moreApps->Open();
    EXPECT_EQ(moreApps->txt_title->GetText(), "Fun & New Applications");
    Tap(DownloadButton(*Entries()[1]));
    ASSERT_TRUE(gate->IsAsking());
    EXPECT_EQ(gate->PendingURL(), "https://example.org/littlepiano");
    Tap(GateChoice(true));
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://example.org/littlepiano"});

    // The next run takes them from the cache.
    StartRun();
    manager->Check();
    ASSERT_TRUE(ShowsBundles(otherApps));
    EXPECT_TRUE(AllThumbnailsShown()) << "cached pictures show as the list is built";
    EXPECT_EQ(Downloads(), 2) << "no second download";
    EXPECT_FALSE(LogHas("Load Storage"));
}

TEST_F(CatalogueTest, OpeningShowsTheListFromItsTop) {
    Start();
    ASSERT_TRUE(ShowsBundles(otherApps));
    moreApps->Open();
    moreApps->sr_list->SetVerticalNormalizedPosition(0);
    ASSERT_LT(moreApps->sr_list->GetVerticalNormalizedPosition(), 0.5f) << "the list is taller than its view";
    moreApps->Close();
    moreApps->Open();
    EXPECT_EQ(moreApps->sr_list->GetVerticalNormalizedPosition(), 1.0f);
}

TEST_F(CatalogueTest, OtherDeviceLanguagesKeepTheAuthoredTextsAndTheEnglishFolder) {
    StartServer();
    WriteSettings(server->Address());
    StartRun(PIMO_VERSION_CODE, 23);
    manager->Check();
    ASSERT_TRUE(ShowsBundles(otherApps));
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
        return moreApps->datas && moreApps->datas->datas.size() == 2 && moreApps->datas->datas[0].bundleid == "com.b";
    }));
    EXPECT_EQ(EntryBundles(), otherApps) << "not rebuilt yet";
    scene->Advance(0.1);
    EXPECT_EQ(EntryBundles(), (std::vector<std::string>{"com.b", "com.c"}));
}

TEST_F(CatalogueTest, ARebuildWhileDownloadsRunStillCachesThem) {
    Start({"--delay-ms", "600"});
    ASSERT_TRUE(ShowsBundles(otherApps));
    EXPECT_FALSE(AllThumbnailsShown()) << "the downloads are still under way";
    PutCatalogue(
        {{"datas", {Entry("littlepiano.png", "https://example.org/littlepiano", "com.pimogames.littlepiano")}}});
    ASSERT_TRUE(ShowsBundles({"com.pimogames.littlepiano"}));
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(CacheFile("bubblecolours.ima")); }))
        << "the dropped entry's download is still cached";
    EXPECT_EQ(Bytes(CacheFile("bubblecolours.ima")), Bytes(samplePictures / "bubblecolours.png"));
    ASSERT_TRUE(FramesUntil([&] { return AllThumbnailsShown(); }));
}

TEST_F(CatalogueTest, ThumbnailNamesStayInsideTheCacheFolder) {
    fs::create_directories(folder.path / "server/storage/Thumbnail/English/sub");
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
    EXPECT_EQ(Downloads(), 1);
    // An entry without a picture still leads to its store page.
    moreApps->Open();
    Tap(DownloadButton(*Entries()[1]));
    EXPECT_EQ(gate->PendingURL(), "https://example.org/dots");
}

TEST(CachePath, IsTheFileNameWithoutExtensionInTheLanguageFolder) {
    struct Case {
        const char* thumbnail;
        std::optional<std::string> cache;
    };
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
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);

    server->Admin("PUT", "/admin/database/android", nullptr);  // the node goes
    scene->Advance(0.5);
    ASSERT_TRUE(FramesUntil([&] { return !moreApps->datas; }));
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);

    server->Admin("POST", "/admin/event", {{"event", "cancel"}});
    ASSERT_TRUE(WaitForLog("the database cancelled the subscription"));
    scene->Advance(0.5);
    EXPECT_EQ(EntryBundles(), otherApps);
}

TEST_F(CatalogueTest, ACutStreamReconnectsAndSeesLaterChanges) {
    Start({"--cut-after", "1"});
    ASSERT_TRUE(ShowsBundles(otherApps));
    ASSERT_TRUE(FramesUntil([&] { return server->Stats()["streamConnections"].get<int>() >= 2; }));
    PutCatalogue({{"datas", {Entry("b.png", "https://example.org/b", "com.b")}}});
    ASSERT_TRUE(ShowsBundles({"com.b"}));
}

TEST_F(CatalogueTest, AnOversizedThumbnailIsRefusedAndNotCached) {
    Start({"--oversize", std::to_string(OrbenoMoreAppsItem::maxThumbnailBytes + 1)});
    ASSERT_TRUE(ShowsBundles(otherApps));
    ASSERT_TRUE(FramesUntil([&] { return CountLog("not loaded") == 2; }));
    EXPECT_FALSE(fs::exists(CacheFile("bubblecolours.ima")));
    for (auto* item : Entries()) EXPECT_FALSE(item->ri_thumbnail->Owner().ActiveSelf());
    EXPECT_FALSE(LogHas("Load Storage"));
}

TEST_F(CatalogueTest, APictureThatIsNotPngOrJpegIsNotShown) {
    folder.Write("server/storage/Thumbnail/English/fake.png", "<svg xmlns='http://www.w3.org/2000/svg'/>");
    WriteServerData({{"Android_Version", "1"}},
                    {{"android", {{"datas", {Entry("fake.png", "https://example.org/f", "com.f")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.f"}));
    ASSERT_TRUE(WaitForLog("Image refused: fake.png: not a PNG or JPEG"));
    EXPECT_FALSE(Entries()[0]->ri_thumbnail->Owner().ActiveSelf());
}

TEST_F(CatalogueTest, HostileAddressesAreNeverOpened) {
    WriteServerData({{"Android_Version", "1"}},
                    {{"android",
                      {{"datas",
                        {Entry("a.png", "javascript:alert(1)", "com.a"), Entry("b.png", "file:///etc/passwd", "com.b"),
                         Entry("c.png", "https://example.org/ok\n--new-window", "com.c")}}}}});
    Start();
    ASSERT_TRUE(ShowsBundles({"com.a", "com.b", "com.c"}));
    for (auto* item : Entries()) {
        item->OnClick();
        EXPECT_FALSE(gate->IsAsking()) << item->curData->url;
    }
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(CountLog("Refused to open the address"), 3);
}

}  // namespace
