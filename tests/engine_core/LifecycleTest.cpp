/*
 * Checks the order and timing of component callbacks, and how a scene finds, instantiates,
 * messages and re-parents its objects. Recorder appends each callback to the shared `calls` list,
 * so a test compares a whole history at once. Frames run only when a test calls scene.Frame, which
 * lets it look at the state between a request such as Destroy and the end of the frame that
 * carries it out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
std::vector<std::string> calls;

struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Has no behaviour of its own; it gives the component queries a type to look for.
struct Marker : Component {};

class LifecycleTest : public ::testing::Test {
protected:
    // `calls` is a global, so entries left by an earlier test would otherwise count in the next
    // one.
    void SetUp() override { calls.clear(); }
    Scene scene;
};
}  // namespace

// Reactivating brings a second OnEnable but no second Awake or Start. Destroy is called before the
// last frame, yet that frame still runs Update, and OnDisable and OnDestroy follow it.
TEST_F(LifecycleTest, RunsCallbacksInEngineOrder) {
    GameObject& object = scene.CreateObject("A");
    object.AddComponent<Recorder>("a");
    scene.Frame(0.1);
    object.SetActive(false);
    object.SetActive(true);
    Destroy(object);
    scene.Frame(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.OnDisable",
                                               "a.OnEnable", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject& parent = scene.CreateObject("P");
    parent.SetActive(false);
    // The child is not switched off itself, but its parent is, and that is enough to hold back
    // even Awake.
    scene.CreateObject("C", &parent).AddComponent<Recorder>("c");
    scene.Frame(0.1);
    EXPECT_TRUE(calls.empty());
    parent.SetActive(true);
    scene.Frame(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndRefsReadNull) {
    GameObject& object = scene.CreateObject("Gone");
    auto& recorder = object.AddComponent<Recorder>();
    // A plain reference would dangle once the frame has ended, whereas a Ref can still be asked
    // and then reads as false.
    Ref<GameObject> objectRef(object);
    Ref<Recorder> componentRef(recorder);
    Destroy(object);
    EXPECT_TRUE(objectRef) << "still there until the frame ends";
    EXPECT_EQ(scene.Find("Gone"), &object);
    scene.Frame(0.1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(scene.Find("Gone"), nullptr);
    // A new object may reuse the slot; the old handle must not see it.
    scene.CreateObject("New").AddComponent<Recorder>();
    EXPECT_FALSE(componentRef);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    GameObject& object = scene.CreateObject("A");
    Ref<Recorder> recorder(object.AddComponent<Recorder>());
    Destroy(*recorder);
    scene.Frame(0.1);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(scene.Find("A"), &object);
}

TEST_F(LifecycleTest, ComponentQueriesHonourInactiveObjects) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& hidden = scene.CreateObject("Hidden", &root);
    GameObject& shown = scene.CreateObject("Shown", &root);
    hidden.AddComponent<Marker>();
    auto& visible = shown.AddComponent<Marker>();
    hidden.SetActive(false);

    // Hidden comes first among the children, so a search that ignored activity would return its
    // marker and not the one on Shown.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), &visible);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), hidden.GetComponent<Marker>());
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(scene.Find("Hidden"), nullptr);
    EXPECT_EQ(scene.Find("Root/Shown"), &shown);
    EXPECT_EQ(scene.Find("Root/Hidden"), nullptr);
    EXPECT_EQ(scene.Find("Hidden", true), &hidden) << "asked for, an inactive object is found";
    EXPECT_EQ(scene.Find("Root/Hidden", true), &hidden);
    GameObject& twin = scene.CreateObject("Hidden");
    EXPECT_EQ(scene.Find("Hidden", true), &twin) << "an active match wins over an earlier inactive one";
}

TEST_F(LifecycleTest, BuildWakesComponentsOnlyOnceTheWholeTreeExists) {
    struct LooksAtChild : Component {
        bool sawChild = false;
        void Awake() override { sawChild = Owner().GetComponentInChildren<Marker>() != nullptr; }
    };
    // The root's component is added before the child exists. If it woke at that moment, its Awake
    // would find no Marker, so waking has to wait until this function has built the whole tree.
    ObjectTemplate withChild{"Mission", [](GameObject& root) {
                                 root.AddComponent<LooksAtChild>();
                                 root.OwnerScene().CreateObject("Child", &root).AddComponent<Marker>();
                             }};
    GameObject& parent = scene.CreateObject("Ingame");
    GameObject& copy = scene.Instantiate(withChild, &parent);
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_TRUE(copy.GetComponent<LooksAtChild>()->sawChild);
}

TEST_F(LifecycleTest, InstantiatingChecksOnlyTheNewObjectsWhateverTheSceneHolds) {
    ObjectTemplate entry{"Entry", [](GameObject& root) {
                             root.AddComponent<Marker>();
                             root.OwnerScene().CreateObject("Picture", &root).AddComponent<Recorder>("picture");
                         }};
    GameObject& list = scene.CreateObject("List");
    for (int i = 0; i < 2000; ++i) scene.Instantiate(entry, &list);
    // The counter is read just before one more copy is made. The 2000 copies already there hold
    // two components each, so a pass over the whole scene would add about 4000 checks where at
    // most 4 are allowed.
    const std::uint64_t before = scene.LifecycleChecks();
    calls.clear();
    scene.Instantiate(entry, &list);
    EXPECT_LE(scene.LifecycleChecks() - before, 4u) << "two components, not the 4000 already there";
    // Instantiate wakes and enables by itself; Start is absent because no frame has run.
    EXPECT_EQ(calls, (std::vector<std::string>{"picture.Awake", "picture.OnEnable"}));
}

TEST_F(LifecycleTest, NamedMessagesReachEveryHandlerOfAnActiveObject) {
    struct Listener : Component {
        int heard = 0;
        Listener() {
            // The handler is registered per instance and captures `this`, so two Listeners on one
            // object count separately.
            OnMessage("OnChangeLanguage", [this] { ++heard; });
        }
    };
    GameObject& object = scene.CreateObject("Label");
    auto& first = object.AddComponent<Listener>();
    auto& second = object.AddComponent<Listener>();
    object.SendMessage("OnChangeLanguage", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 1);

    object.SetActive(false);
    object.SendMessage("OnChangeLanguage", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(first.heard, 1) << "inactive objects receive nothing";

    object.SetActive(true);
    // With the log emptied, the line found below can only come from the calls that follow. Only
    // the one without DontRequireReceiver reports that nobody listens.
    Log::Clear();
    object.SendMessage("Nobody", SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(Log::Contains("Nobody"));
    object.SendMessage("Nobody");
    EXPECT_TRUE(Log::Contains("SendMessage Nobody has no receiver!"));
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    GameObject& c = scene.CreateObject("C", &a);
    c.SetParent(&b);
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(c.Parent(), &b);
    GameObject& d = scene.CreateObject("D", &b);
    // D was added after C, so the children were C, D; index 0 moves D to the front and gives D, C.
    d.SetSiblingIndex(0);
    EXPECT_EQ(b.Children(), (std::vector<GameObject*>{&d, &c}));
    b.SetParent(&c);  // a cycle: refused
    // C is already a child of B, so accepting the call would leave both without a root. The
    // refusal changes nothing: B stays a root and C's path is still B/C.
    EXPECT_EQ(b.Parent(), nullptr);
    EXPECT_EQ(c.Path(), "B/C");
}
