/*
 * Checks when component callbacks run, and how objects are activated, searched, destroyed and
 * carried across a scene load. Recorder components append their id and callback name to one global
 * log, which the fixture empties before each test. Tests step the loop with Frames and then
 * compare the log or the pointers a search returned. Activation callbacks are expected by the time
 * the call returns, while Start, ticks and ordinary destruction need a frame to run.
 */
#include "TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace ih {
namespace {

// Shared by the recorders of every object, so the order across components shows in one list.
std::vector<std::string> g_calls;

class Recorder : public Component {
    IH_COMPONENT(Recorder)
public:
    // Asks for all three kinds of tick, since the order test expects Update, FixedUpdate and
    // LateUpdate from the one component.
    Recorder() { UseTicks(kTickUpdate | kTickFixed | kTickLate); }
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};
IH_REGISTER_COMPONENT(Recorder);

class LifecycleTest : public test::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The log is global and outlives a test; without this, a test would start with the calls
        // of the one before it.
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, CallbacksRunInTheDocumentedOrder) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    Frames(1); // 1/30 s: one physics tick (0.02 s) is due
    // The object still gets the ticks of the coming frame; OnDisable and OnDestroy follow that
    // frame's LateUpdate.
    GameObject::Destroy(go);
    Frames(1);
    // Frame 1 ends at 1/30 s (one 0.02 s tick due), frame 2 at 2/30 s (two more ticks due).
    std::vector<std::string> expected = {"r.Awake",  "r.OnEnable",   "r.Start",       "r.FixedUpdate",
                                         "r.Update", "r.LateUpdate", "r.FixedUpdate", "r.FixedUpdate",
                                         "r.Update", "r.LateUpdate", "r.OnDisable",   "r.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    parent->SetActive(false);
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(g_calls.empty()) << "no callbacks while an ancestor is inactive";
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Just the last entry and the number of Awakes are checked here, so the calls the deactivation
    // logs in between are not pinned down.
    EXPECT_EQ(g_calls.back(), "r.OnEnable");
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Awake"), 1);
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoTicksAndStartWaits) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    Frames(2);
    // The component was switched off before its first frame, so Start has not run and is still
    // owed to it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    Frames(1);
    // Stops the test here if the log is too short, as the two lines below index into it.
    ASSERT_GE(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "r.OnEnable");
    EXPECT_EQ(g_calls[1], "r.Start");
}

TEST_F(LifecycleTest, DeactivationPropagatesDownAndBack) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    // c is switched off by its own flag before a is, so switching a back on must not bring c back
    // with it.
    c->SetActive(false);
    a->SetActive(false);
    EXPECT_FALSE(b->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(c->activeInHierarchy()) << "its own flag still holds it off";
    EXPECT_FALSE(c->activeSelf());
}

// A chain root > a > b > c switched on and off in every order: each object is active in the
// hierarchy exactly when it and all its ancestors are switched on, however the flags got there
// (a switch that leaves a child's state as it was must still reach nothing wrong below it).
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryAncestorWhateverTheOrderOfSwitches) {
    // Bit i of a mask is the switch of node i, so the two loops cover 256 pairs of states. With to
    // = 13 (binary 1101) node 1 is off: node 0 is active, while nodes 2 and 3 stay inactive
    // although their own switches are on.
    for (int from = 0; from < 16; ++from)
        for (int to = 0; to < 16; ++to) {
            GameObject* chain[4];
            for (int i = 0; i < 4; ++i) {
                chain[i] = GameObject::Create("n" + std::to_string(i));
                if (i) chain[i]->transform()->SetParent(chain[i - 1]->transform());
            }
            // Puts each switch where the mask says, from the root down or from the leaf up. The
            // second call goes bottom up just when bit 0 differs, that is when the root itself
            // changes: from 1 to 0 switches node 3 first and the root last.
            auto set = [&](int mask, bool bottomUp) {
                for (int k = 0; k < 4; ++k) {
                    const int i = bottomUp ? 3 - k : k;
                    chain[i]->SetActive((mask >> i) & 1);
                }
            };
            set(from, false);
            set(to, (from ^ to) & 1);
            bool above = true;
            for (int i = 0; i < 4; ++i) {
                // Carries the state of the ancestors down the chain: once one switch is off, the
                // expected value stays false for the nodes below it.
                above = above && ((to >> i) & 1);
                EXPECT_EQ(chain[i]->activeInHierarchy(), above)
                    << "from " << from << " to " << to << " node " << i;
            }
            // No frame runs inside these loops, so a destruction put off to the end of a frame
            // would let the chains pile up.
            GameObject::DestroyImmediate(chain[0]);
        }
}

TEST_F(LifecycleTest, ComponentLookUpOnObjectChildrenAndAncestors) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    b->transform()->SetParent(a->transform());
    c->transform()->SetParent(b->transform());
    auto* rc = c->AddComponent<Recorder>();
    EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), rc);
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc);
    auto* ra = a->AddComponent<Recorder>();
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), rc) << "the object itself comes first";
    // b has no Recorder of its own, so the search upwards ends at a's, while the searches
    // downwards below concern c's.
    EXPECT_EQ(b->GetComponentInParent<Recorder>(), ra);
    c->SetActive(false);
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(), nullptr);
    // The argument lets the search include inactive objects, which the call above passed over.
    EXPECT_EQ(b->GetComponentInChildren<Recorder>(true), rc);
    EXPECT_EQ(GameObject::Find("c"), nullptr) << "Find skips inactive objects";
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(GameObject::Find("a/b"), b);
}

// Final classes with their own declaration are found by their class key, everything else by a
// cast; either way only components of that class (or, for a base, of a class below it) match.
class Siren final : public Component {
    IH_COMPONENT(Siren)
};
IH_REGISTER_COMPONENT(Siren);
class Horn final : public Component {
    IH_COMPONENT(Horn)
};
// It has its own declaration and also derives from Recorder, so it must turn up in searches for
// either class.
class LoudRecorder final : public Recorder {
    IH_COMPONENT(LoudRecorder)
};
// Final, but with the declaration it inherits: a Recorder's key must not pass for its own.
class QuietRecorder final : public Recorder {};

TEST_F(LifecycleTest, LookUpByClassFindsThatClassOnlyAndBasesFindTheirDerived) {
    GameObject* go = GameObject::Create("go");
    auto* plain = go->AddComponent<Recorder>();
    auto* horn = go->AddComponent<Horn>();
    auto* loud = go->AddComponent<LoudRecorder>();
    auto* siren1 = go->AddComponent<Siren>();
    auto* siren2 = go->AddComponent<Siren>();
    EXPECT_EQ(go->GetComponent<Siren>(), siren1);
    EXPECT_EQ(go->GetComponent<Horn>(), horn);
    EXPECT_EQ(go->GetComponent<LoudRecorder>(), loud);
    EXPECT_EQ(go->GetComponent<QuietRecorder>(), nullptr) << "a plain Recorder is no QuietRecorder";
    // Both plain and loud are Recorders; the one added first is returned.
    EXPECT_EQ(go->GetComponent<Recorder>(), plain);
    std::vector<Siren*> sirens;
    go->GetComponents(sirens);
    EXPECT_EQ(sirens, (std::vector<Siren*>{siren1, siren2}));
    std::vector<Recorder*> recorders;
    go->GetComponents(recorders);
    // Matches come in the order they were added, the derived one included, while the horn and the
    // sirens are left out.
    EXPECT_EQ(recorders, (std::vector<Recorder*>{plain, loud}));
    // Made by name through the registry, found by class.
    GameObject* named = GameObject::Create("named");
    // A search by name yields a plain Component pointer, so the check below compares it with the
    // one found by class.
    Component* byName = named->AddComponent("Siren");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(named->GetComponent<Siren>(), byName);
    EXPECT_EQ(named->GetComponent<Horn>(), nullptr);
}

TEST_F(LifecycleTest, WeakHandlesReadNullAfterDestructionEvenWhenTheSlotIsReused) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Handle<GameObject> hg = go;
    Handle<Recorder> hr = r;
    GameObject::Destroy(go);
    EXPECT_TRUE(hg) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hr);
    // Eight new objects with recorders give freed slots a chance to be used again; the old handles
    // must go on reading null rather than point at a newcomer.
    for (int i = 0; i < 8; ++i)
        GameObject::Create("filler")->AddComponent<Recorder>();
    EXPECT_EQ(hg.Get(), nullptr);
    EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(LifecycleTest, HandlesIntoAReplacedSceneReadNull) {
    Handle<GameObject> h = GameObject::Create("a");
    GameObject* kept = GameObject::Create("kept");
    GameObject::DontDestroyOnLoad(kept);
    Handle<GameObject> hk = kept;
    // The load is complete when this returns, so the handles are read without running a frame.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));
    EXPECT_FALSE(h);
    EXPECT_TRUE(hk) << "persistent objects survive a load";
    EXPECT_EQ(GameObject::Find("kept"), kept);
}

} // namespace
} // namespace ih
