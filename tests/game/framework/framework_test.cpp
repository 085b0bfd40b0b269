/*
 * Exercises the framework under the game's components: the update lists, the singletons, the state
 * machine and the object that survives scene loads. Each FrameworkTest starts in an empty scene
 * with one UpdateManager, and the tests call its passes directly instead of running the engine
 * loop. Test components write their ids to a shared log, so the order of entries is the order of
 * calls. The state machine needs no scene and is tested on its own with an owner that records what
 * its states do.
 */
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/framework/DDOL.h"
#include "game/framework/MonoCached.h"
#include "game/framework/StateMachine.h"
#include "game/framework/ToolBox.h"
#include "game/framework/UpdateManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ih {
namespace {

// Shared by all Ticked components and cleared in SetUp; a test that runs two passes clears it in
// between.
std::vector<std::string> g_calls;

class Ticked final : public MonoCached {
    IH_COMPONENT(Ticked)
public:
    std::string id;
    bool disableSelf = false;
    Ticked* enableDuringPass = nullptr;
    void CustomUpdate() override {
        g_calls.push_back(id);
        // Comes after the id is logged, so the component still shows up in the pass in which it
        // turns itself off.
        if (disableSelf) SetEnabled(false);
        if (enableDuringPass) enableDuringPass->SetEnabled(true);
    }
    void CustomFixedUpdate() override { g_calls.push_back("fixed:" + id); }
};

class FrameworkTest : public ::testing::Test {
protected:
    UpdateManager* manager = nullptr;
    void SetUp() override {
        SceneManager::CreateEmptyScene("test");
        Debug::SetEchoToStderr(false);
        // Some tests count captured messages, so what earlier tests logged must be gone.
        Debug::ClearCapture();
        g_calls.clear();
        manager = GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    }
    void TearDown() override {
        // Has to come before the check: the update lists are static and outlive a scene, and only
        // unloading empties them of the test's components.
        EngineLoop::Shutdown();
        Debug::SetEchoToStderr(true);
        EXPECT_TRUE(MonoCached::customUpdates().empty()) << "unloading leaves nothing registered";
    }
    // Adding the component registers it, so the order of Make calls is the order in which the
    // components are ticked.
    Ticked* Make(const std::string& id) {
        auto* t = GameObject::Create(id)->AddComponent<Ticked>();
        t->id = id;
        return t;
    }
};

TEST_F(FrameworkTest, ListsStartWithRoomForAThousand) {
    EXPECT_GE(MonoCached::customUpdates().capacity(), 1000u);
    EXPECT_GE(MonoCached::customFixedUpdates().capacity(), 1000u);
}

TEST_F(FrameworkTest, FrameTicksRunInRegistrationOrder) {
    Make("a");
    Make("b");
    Make("c");
    manager->Update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(FrameworkTest, SelfDisablingComponentMakesItsSuccessorMissThePass) {
    Make("a");
    Make("b")->disableSelf = true;
    Make("c");
    Make("d");
    // When b leaves the list, c moves into its place and the walk goes on to d. Code that disables
    // components during a pass has to reckon with this skip.
    manager->Update();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "d"}));
    g_calls.clear();
    manager->Update();
    // c missed one pass only and stays registered; b is gone.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(FrameworkTest, ComponentEnabledDuringThePassIsCalledInThatPassAfterTheOthers) {
    Ticked* late = Make("late");
    late->SetEnabled(false);
    Make("a")->enableDuringPass = late;
    Make("b");
    manager->Update();
    // Although `late` was made first, enabling it again puts it at the end of the list, and the
    // running pass still reaches it there.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "late"}));
}

TEST_F(FrameworkTest, PhysicsTicksWalkTheirOwnList) {
    Make("a");
    Make("b");
    manager->FixedUpdate();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"fixed:a", "fixed:b"}));
}

TEST_F(FrameworkTest, UpdateManagerAsksForThirtyFramesPerSecond) {
    // Nothing is called here: adding the manager in SetUp is enough to set the rate.
    EXPECT_EQ(Application::targetFrameRate(), 30);
}

TEST_F(FrameworkTest, SingletonIsCreatedOnceWithItsWarning) {
    ToolBox* first = ToolBox::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[SINGLETON] ToolBox");
    ToolBox* second = ToolBox::Instance();
    EXPECT_EQ(first, second);
    int warnings = 0;
    for (auto& e : Debug::captured())
        if (e.level == LogLevel::Warning) {
            warnings++;
            EXPECT_EQ(e.text, "В сцене не найдено синглтонаToolBox, поэтому он был создан принудительно");
        }
    // The second Instance() finds the existing object and must not warn again.
    EXPECT_EQ(warnings, 1);
}

TEST_F(FrameworkTest, SingletonFindsTheSceneInstanceAndForgetsItWithItsScene) {
    ToolBox* authored = GameObject::Create("tools")->AddComponent<ToolBox>();
    // The lookup goes by component, so an object with another name is found.
    EXPECT_EQ(ToolBox::Instance(), authored);
    SceneManager::CreateEmptyScene("next");
    ToolBox* fresh = ToolBox::Instance();
    EXPECT_NE(fresh, nullptr);
    // `authored` died with its scene and must not be used any more. The name is checked instead of
    // the address, because a new object may be given the old address.
    EXPECT_EQ(fresh->gameObject()->name(), "[SINGLETON] ToolBox");
}

TEST_F(FrameworkTest, ToolBoxKeepsTheFirstHandlerAndWarnsOnUnknownTags) {
    ToolBox* box = ToolBox::Instance();
    // Creating the ToolBox may log a warning, which would spoil the count of one message below.
    Debug::ClearCapture();
    Ticked* a = Make("a");
    Ticked* b = Make("b");
    box->AddHandler(a, "audio");
    box->AddHandler(b, "audio");
    EXPECT_EQ(box->GetGlobalHandler("audio"), a);
    EXPECT_EQ(box->GetGlobalHandler("nope"), nullptr);
    // The second handler for "audio" is turned away silently; only the unknown tag is reported.
    ASSERT_EQ(Debug::captured().size(), 1u);
    EXPECT_EQ(Debug::captured()[0].text, "[Toolbox] Global component ID nope doesn't exist!");
}

struct Owner {
    std::vector<std::string> calls;
};
// Each N is a type of its own with its own static instance. The states hold no data about an
// owner, which is passed to every call.
template <int N>
struct Named final : State<Owner> {
    static Named* Instance() {
        static Named s;
        return &s;
    }
    void EnterState(Owner* o) override { o->calls.push_back("enter" + std::to_string(N)); }
    void ExitState(Owner* o) override { o->calls.push_back("exit" + std::to_string(N)); }
    void UpdateState(Owner* o) override { o->calls.push_back("update" + std::to_string(N)); }
};

TEST(StateMachineTest, ChangeExitsTheOldStateBeforeEnteringTheNew) {
    Owner o;
    StateMachine<Owner> m(&o);
    m.UpdateMachine();
    EXPECT_TRUE(o.calls.empty()) << "no state yet: nothing to update";
    EXPECT_EQ(m.currentState(), nullptr);
    m.ChangeState(Named<1>::Instance());
    m.UpdateMachine();
    m.ChangeState(Named<2>::Instance());
    // Changing to the current state is not skipped: it exits and enters again, hence "exit2",
    // "enter2" at the end.
    m.ChangeState(Named<2>::Instance());
    EXPECT_EQ(o.calls, (std::vector<std::string>{"enter1", "update1", "exit1", "enter2", "exit2", "enter2"}));
    EXPECT_EQ(m.currentState(), Named<2>::Instance());
}

TEST_F(FrameworkTest, DDOLKeepsItsObjectAcrossALoad) {
    GameObject* keeper = GameObject::Create("keeper");
    keeper->AddComponent<DDOL>();
    // The handle can tell whether the object is still alive; a raw pointer could not.
    Handle<GameObject> h = keeper;
    SceneManager::CreateEmptyScene("next");
    EXPECT_TRUE(h);
}

} // namespace
} // namespace ih
