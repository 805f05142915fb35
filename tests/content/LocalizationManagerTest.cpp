/*
 * Checks that the manager picks a text by language number, renews the registered labels when the
 * language is set, and stores the choice. A change runs from SetCurLanguage through the manager's
 * list of event targets to the components on those objects, and from them to the Text beside them.
 * The tests read the outcome from that Text, from a counting component or from the save file. One
 * fixture loads a small table and sets language 10 before each test. The other leaves the manager
 * alone until the test body, because the first request in a run decides where the language comes
 * from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/CSVDatas_Localization.h"
#include "content/LocalizationManager.h"
#include "content/Localization_UIText.h"
#include "content/SettingInfo.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/Text.h"
#include "tests/content/ContentTestSetup.h"

namespace {
// The empty English cell of UIText_Half and the row with an empty key serve edge cases. The first
// must read as empty, the second must not be shown by a label whose key is empty.
const char* const table =
    "Key,Korean,English,Indonesian\n"
    "UIText_AppQuit,종료할까요?,Quit?,Berhenti?\n"
    "UIText_Yes,예,Yes,Ya\n"
    "UIText_Half,반,,Setengah\n"
    ",빈 키,Empty key,Kunci kosong\n";

// Counts the renewals a component gets.
class CountingLabel : public Localization_Object {
public:
    // Includes the showing at creation, so a test that wants only later renewals sets it back to 0
    // first.
    int changes = 0;
    void OnChangeLanguage() override { ++changes; }
};

class LocalizationManagerTest : public ContentTest {
protected:
    // Bound while the fixture is constructed, so the manager is asked for before SetUp. Tests of
    // the first read need a fixture without this member.
    LocalizationManager& manager = LocalizationManager::Instance();

    void SetUp() override {
        ContentTest::SetUp();
        CSVDatas_Localization::Load(table);
        manager.SetCurLanguage(10);
    }

    // Built as the scene builds its labels: the key is set before Awake.
    Text& Label(const std::string& key, const std::string& name = "Label") {
        // Points into an object the scene owns, so the returned reference is good only as long as
        // that object lives.
        Text* text = nullptr;
        scene->Build([&] {
            GameObject& object = scene->CreateObject(name);
            text = &object.AddComponent<Text>();
            object.AddComponent<Localization_UIText>().key = key;
        });
        return *text;
    }

    // Counts entries instead of answering yes or no, because an object stands in the list once for
    // each localized component it has.
    long Registrations(const GameObject* object) const {
        return std::count_if(manager.eventTargets.begin(), manager.eventTargets.end(),
                             [object](const Ref<GameObject>& target) { return target.Get() == object; });
    }
};

struct LanguageCase {
    DeviceLanguage language;
    const char* quit;
};
}  // namespace

TEST_F(LocalizationManagerTest, GetPicksTheColumnOfTheCurrentLanguage) {
    // 20 and 23 have columns of their own, while 10, 22 and 99 all read the English one.
    // CurLanguage must still return 22 or 99 as set, not the 10 whose text they share.
    for (LanguageCase c : {LanguageCase{20, "Berhenti?"}, LanguageCase{23, "종료할까요?"}, LanguageCase{10, "Quit?"},
                           LanguageCase{22, "Quit?"}, LanguageCase{99, "Quit?"}}) {
        manager.SetCurLanguage(c.language);
        EXPECT_EQ(manager.CurLanguage(), c.language);
        EXPECT_EQ(manager.Get("UIText_AppQuit"), c.quit) << "language " << c.language;
    }
    EXPECT_EQ(manager.Get("UIText_Missing"), "");
    // Keys are matched exactly: the same letters in another case count as a missing key.
    EXPECT_EQ(manager.Get("uitext_appquit"), "");
    EXPECT_EQ(manager.Get("UIText_Half"), "");  // an empty cell does not fall back to another column
}

TEST_F(LocalizationManagerTest, LanguageNames) {
    EXPECT_EQ(manager.GetLanguageName(23), "한글");
    EXPECT_EQ(manager.GetLanguageName(10), "English");
    EXPECT_EQ(manager.GetLanguageName(20), "Indonesian");
    // The name has no fallback, unlike the texts: 22 reads English texts but its name is empty.
    EXPECT_EQ(manager.GetLanguageName(22), "");
    manager.SetCurLanguage(20);
    EXPECT_EQ(manager.GetCurLanguageName(), "Indonesian");
    manager.SetCurLanguage(22);
    EXPECT_EQ(manager.GetCurLanguageName(), "");
}

TEST_F(LocalizationManagerTest, ChangingTheLanguageRenewsEveryLiveLabelAndStoresIt) {
    Text& quit = Label("UIText_AppQuit");
    Text& yes = Label("UIText_Yes");
    EXPECT_EQ(quit.text, "Quit?");
    manager.SetCurLanguage(23);
    EXPECT_EQ(quit.text, "종료할까요?");
    EXPECT_EQ(yes.text, "예");
    EXPECT_EQ(SaveFile(dataFolder).LoadInt("LanguageState", "setting"), 23);

    // The same language again still renews and writes.
    quit.text = "stale";
    // With the file gone, the 23 read below can only come from the second call, not from the
    // first.
    std::filesystem::remove(dataFolder / "setting");
    manager.SetCurLanguage(23);
    EXPECT_EQ(quit.text, "종료할까요?");
    EXPECT_EQ(SaveFile(dataFolder).LoadInt("LanguageState", "setting"), 23);
}

// The language is read once per run; each test is a run of its own, and
// nothing here has asked for the manager before the test body.
class LocalizationFirstRead : public ContentTest {};

TEST_F(LocalizationFirstRead, TheFirstReadOfARunTakesTheStoredChoice) {
    // Has to be stored before anything asks for the manager. This test never sets a language, so
    // the 20 below can only come from the file.
    SaveFile(dataFolder).Save("LanguageState", 20, "setting");  // left by the run before
    CSVDatas_Localization::Load(table);
    GameObject& object = scene->CreateObject("Label");
    Text& quit = object.AddComponent<Text>();
    object.AddComponent<Localization_UIText>().SetKey("UIText_AppQuit");
    EXPECT_EQ(LocalizationManager::Instance().CurLanguage(), 20);
    EXPECT_EQ(quit.text, "Berhenti?");
}

TEST_F(LocalizationFirstRead, WithoutAStoredChoiceTheDeviceLanguageIsUsed) {
    CSVDatas_Localization::Load(table);
    // Has to stand before the first Instance() call, which fixes the language for the run.
    Application::SetLanguageOverride(22);
    EXPECT_EQ(LocalizationManager::Instance().CurLanguage(), 22);
    EXPECT_EQ(LocalizationManager::Instance().Get("UIText_Yes"), "Yes");
    Application::SetLanguageOverride(23);  // later changes of the device do not count in this run
    EXPECT_EQ(LocalizationManager::Instance().CurLanguage(), 22);
}

TEST_F(LocalizationFirstRead, ANewRunReadsTheChoiceAgain) {
    CSVDatas_Localization::Load(table);
    LocalizationManager::Instance().SetCurLanguage(20);
    Restart();
    // Replaces the choice of the old run before the new run first asks for the manager. If the
    // manager kept its state over Restart, 20 would come back instead of 10.
    SaveFile(dataFolder).Save("LanguageState", 10, "setting");
    EXPECT_FALSE(CSVDatas_Localization::IsLoaded()) << "a new run loads the table afresh";
    EXPECT_EQ(LocalizationManager::Instance().CurLanguage(), 10);
}

TEST_F(LocalizationManagerTest, ADestroyedLabelGetsNoMessageAndLeavesTheList) {
    GameObject& gone = scene->CreateObject("Gone");
    CountingLabel& counter = gone.AddComponent<CountingLabel>();
    Text& kept = Label("UIText_Yes", "Kept");
    EXPECT_EQ(Registrations(&gone), 1);
    EXPECT_EQ(counter.changes, 1);  // shown once when created
    Destroy(gone);
    // Lets a step pass between Destroy and the change of language, so that the message goes out
    // when the object is gone. From here on counter must not be read.
    scene->Advance(Clock::DefaultStep);
    manager.SetCurLanguage(20);
    EXPECT_EQ(kept.text, "Ya");
    // Looked at after the change: no empty entry may remain, and the label that lives on must keep
    // exactly one.
    EXPECT_TRUE(std::none_of(manager.eventTargets.begin(), manager.eventTargets.end(),
                             [](const Ref<GameObject>& target) { return !target; }));
    EXPECT_EQ(Registrations(&kept.Owner()), 1);
}

TEST_F(LocalizationManagerTest, AnObjectRegisteredTwiceIsToldTwicePerComponent) {
    GameObject& object = scene->CreateObject("Twice");
    CountingLabel& first = object.AddComponent<CountingLabel>();
    CountingLabel& second = object.AddComponent<CountingLabel>();
    EXPECT_EQ(Registrations(&object), 2);
    // Drops the calls made at creation. The change below then goes through two entries, and each
    // entry reaches both components: two calls apiece, four in all.
    first.changes = second.changes = 0;
    manager.SetCurLanguage(23);
    EXPECT_EQ(first.changes, 2);
    EXPECT_EQ(second.changes, 2);
}

TEST_F(LocalizationManagerTest, AHiddenLabelCatchesUpWhenShownAgain) {
    Text& label = Label("UIText_Yes");
    label.Owner().SetActive(false);
    manager.SetCurLanguage(20);
    // The change passes a hidden label by, so the old text stays until SetActive(true) fetches the
    // new one.
    EXPECT_EQ(label.text, "Yes");
    label.Owner().SetActive(true);
    EXPECT_EQ(label.text, "Ya");

    // Disabling only the localized component, too.
    auto* localized = label.Owner().GetComponent<Localization_UIText>();
    // The object itself stays active here, so the renewal has to come from enabling the component.
    localized->SetEnabled(false);
    manager.SetCurLanguage(23);
    localized->SetEnabled(true);
    EXPECT_EQ(label.text, "예");
}

TEST_F(LocalizationManagerTest, EmptyKeyShowsNothingAndSetKeyShowsAtOnce) {
    Text& label = Label("");
    EXPECT_EQ(label.text, "");
    auto* localized = label.Owner().GetComponent<Localization_UIText>();  // not the row whose key is empty
    localized->SetKey("UIText_Yes");
    EXPECT_EQ(label.text, "Yes");
    // A key without a row clears the text; the "Yes" from before must not stay on screen.
    localized->SetKey("UIText_Missing");
    EXPECT_EQ(label.text, "");
}

TEST_F(LocalizationManagerTest, ALabelWithoutTextDoesNothing) {
    GameObject& object = scene->CreateObject("NoText");
    auto& localized = object.AddComponent<Localization_UIText>();
    // With no Text beside it, neither SetKey nor a change of language may fail, and the component
    // must not add a Text of its own.
    localized.SetKey("UIText_Yes");
    manager.SetCurLanguage(23);
    EXPECT_EQ(object.GetComponent<Text>(), nullptr);
}
