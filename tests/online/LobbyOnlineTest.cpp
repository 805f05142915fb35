// The online services in the whole game: the update notice over the lobby,
// the more-apps button and panel, the grown-up's check and the back key.
#include <chrono>
#include <thread>

#include "app/GameCommands.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Panel.h"
#include "online/OrbenoMoreApps.h"
#include "online/ParentalGate.h"
#include "tests/engine_backend/LocalBackend.h"
#include "tests/play/PlayFixture.h"

namespace {

using nlohmann::json;

class LobbyOnlineTest : public PlayTest {
protected:
    TempFolder serverFolder;
    std::optional<LocalBackend> server;

    void Serve(const std::string& publishedVersion) {
        const auto sample = std::filesystem::path(PIMO_SOURCE_DIR) / "tools/backend-server/sample";
        serverFolder.Write("config.json", json{{"Android_Version", publishedVersion},
                                               {"Android_StoreURL", "https://example.org/store"}}.dump());
        std::filesystem::copy_file(sample / "database.json", serverFolder.path / "database.json");
        std::filesystem::create_directories(serverFolder.path / "storage/Thumbnail/English");
        for (const char* name : {"pimoletters.png", "bubblecolours.png", "littlepiano.png"})
            std::filesystem::copy_file(sample / name, serverFolder.path / "storage/Thumbnail/English" / name);
        server.emplace(serverFolder.path);
        std::string settings = Read(sample / "backend.json");
        for (auto at = settings.find("http://127.0.0.1:8765"); at != std::string::npos;
             at = settings.find("http://127.0.0.1:8765"))
            settings.replace(at, 21, server->Address());
        for (auto at = settings.find("local-development-key"); at != std::string::npos;
             at = settings.find("local-development-key"))
            settings.replace(at, 21, LocalBackend::apiKey);
        serverFolder.Write("backend.json", settings);
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Starts the game as Launch does, with the settings file pointing at the server.
    void LaunchOnline() {
        engine.emplace();
        Log::SetEcho(false);
        Application::SetHeadless(true);
        Application::SetPersistentDataPath(dataFolder.string());
        Application::SetLanguageOverride(10);
        Application::SetBackendConfigPath((serverFolder.path / "backend.json").string());
        Resources::SetRoot(std::filesystem::path(PIMO_SOURCE_DIR) / "resources");
        BuildGameScene(GameScene());
        RegisterGameCommands();
        session.emplace(*engine);
        play.emplace(session->Runner());
    }

    // Frames until `done`, bounded by wall-clock time: the server answers in real time.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            play->Run("frames 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    ParentalGate& Gate() { return *GameScene().FindObjectOfType<ParentalGate>(); }
    std::string MessageText() { return MessageBox::Instance()->txt_msg->GetText(); }
};

TEST_F(LobbyOnlineTest, TheNoticeKeepsComingBackAndOnlyAGrownUpReachesTheStore) {
    Serve("2");
    LaunchOnline();
    ASSERT_TRUE(FramesUntil([&] { return MessageBox::Instance()->IsOn(); })) << play->Run("log").dump();
    const std::string notice = MessageText();
    EXPECT_EQ(notice, "A new version is available. Please update the app in the store.");

    play->Run("back");  // the quit question waits behind the notice
    play->Tap("Button_OK");
    ASSERT_TRUE(Gate().IsAsking());
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    play->Run("back");  // closes the check, nothing else
    EXPECT_FALSE(Gate().IsAsking());
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    EXPECT_EQ(play->Run("opened")["addresses"], json::array());

    play->Tap("Button_No");
    EXPECT_EQ(MessageText(), notice);
    play->Tap("Button_OK");
    ASSERT_TRUE(Gate().IsAsking());
    EXPECT_EQ(play->Run("gate pass")["url"], "https://example.org/store");
    EXPECT_EQ(play->Run("opened")["addresses"], json::array({"https://example.org/store"}));
    EXPECT_EQ(MessageText(), notice);
}

TEST_F(LobbyOnlineTest, TheMoreAppsButtonOpensTheListAndTheBackKeyLeavesItOpen) {
    Serve("1");
    LaunchOnline();
    WaitUntil([&] { return LobbyTakesTaps(0); }, 60, "the lobby");
    auto* moreApps = GameScene().FindObjectOfType<OrbenoMoreApps>();
    ASSERT_TRUE(FramesUntil([&] { return moreApps->lg_contentparent->Owner().ChildCount() == 2; }));
    play->Tap("Button_MoreApps");
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0);
    EXPECT_EQ(play->State("Canvas/Panel_MoreApps/Image_Card/Text_Title")["text"], "Fun & New Applications");

    play->Tap("Button_Download");
    ASSERT_TRUE(Gate().IsAsking());
    play->Run("back");
    EXPECT_FALSE(Gate().IsAsking());
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0) << "the list is not a panel of the stack";
    play->Run("back");
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0);
    EXPECT_EQ(play->Run("opened")["addresses"], json::array());
}

}  // namespace
