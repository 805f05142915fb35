// The online services in the whole game: the update notice over the lobby,
// the more-apps button and panel, the grown-up's check and the back key.
#include <chrono>
#include <thread>

#include "app/GameCommands.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Panel.h"
#include "online/OrbenoMoreApps.h"
#include "online/ParentalGate.h"
#include "tests/online/GameOnline.h"

namespace {

using nlohmann::json;

class LobbyOnlineTest : public GameOnlineTest {
protected:
    // Usable only after LaunchOnline, which builds the scene that holds the gate.
    ParentalGate& Gate() { return *GameScene().FindObjectOfType<ParentalGate>(); }
    // The message in front; those waiting behind it are not seen here.
    std::string MessageText() { return MessageBox::Instance()->txt_msg->GetText(); }
};

TEST_F(LobbyOnlineTest, TheNoticeKeepsComingBackAndOnlyAGrownUpReachesTheStore) {
    Serve("2");
    LaunchOnline();
    ASSERT_TRUE(FramesUntil([&] { return MessageBox::Instance()->IsOn(); })) << play->Run("log").dump();
    const std::string notice = MessageText();
    EXPECT_EQ(notice, "A new version is available. Please update the app in the store.");

    play->Run("back");  // the quit question waits behind the notice
    // OK on the notice asks the gate and lets the waiting quit question come forward. The notice
    // is not used up by this and returns later.
    play->Tap("Button_OK");
    ASSERT_TRUE(Gate().IsAsking());
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    play->Run("back");  // closes the check, nothing else
    EXPECT_FALSE(Gate().IsAsking());
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    EXPECT_EQ(play->Run("opened")["addresses"], json::array());

    // Answering the quit question makes room for the notice again.
    play->Tap("Button_No");
    EXPECT_EQ(MessageText(), notice);
    play->Tap("Button_OK");
    ASSERT_TRUE(Gate().IsAsking());
    EXPECT_EQ(play->Run("gate pass")["url"], "https://example.org/store");
    EXPECT_EQ(play->Run("opened")["addresses"], json::array({"https://example.org/store"}));
    // Even a visit to the store does not end the notice.
    EXPECT_EQ(MessageText(), notice);
}

TEST_F(LobbyOnlineTest, TheMoreAppsButtonOpensTheListAndTheBackKeyLeavesItOpen) {
    Serve("1");
    LaunchOnline();
    WaitUntil([&] { return LobbyTakesTaps(0); }, 60, "the lobby");
    auto* moreApps = GameScene().FindObjectOfType<OrbenoMoreApps>();
    // Two entries, because the game's own is left out of the sample's three.
    ASSERT_TRUE(FramesUntil([&] { return moreApps->lg_contentparent->Owner().ChildCount() == 2; }));
    // Counts click sounds over the whole audio log, so the checks compare with an earlier count
    // instead of a fixed number.
    auto clicks = [&] {
        int heard = 0;
        const json log = play->Run("audio-log");
        for (const json& event : log["entries"]) heard += event.value("clip", "") == "Audio_FX/sfx_click";
        return heard;
    };
    const int before = clicks();

    play->Tap("Button_MoreApps");
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0);
    EXPECT_EQ(play->State("Canvas/Panel_MoreApps/Image_Card/Text_Title")["text"], "Fun & New Applications");
    EXPECT_EQ(clicks(), before + 1) << "opening clicks";

    play->Tap("Button_Download");
    ASSERT_TRUE(Gate().IsAsking());
    play->Run("back");
    EXPECT_FALSE(Gate().IsAsking());
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0) << "the list is not a panel of the stack";
    // With the gate closed, the back key passes over the open list and reaches the quit question.
    play->Run("back");
    EXPECT_EQ(MessageText(), "Do you want to quit the game?");
    EXPECT_EQ(play->State("Panel_MoreApps")["alpha"], 1.0);
    EXPECT_EQ(play->Run("opened")["addresses"], json::array());
    // Counted afresh, since the taps and back keys in between may have clicked too.
    const int open = clicks();
    // Closed by a direct call, as the back key leaves the list open.
    moreApps->Close();
    EXPECT_EQ(clicks(), open + 1) << "closing clicks";
}

}  // namespace
