// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "PlayerWorld.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/vehicle/InputHandler.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih::test {
namespace {

using PlayerAllocTest = PlayerWorld;

TEST_F(PlayerAllocTest, DrivingWithAFingerHeldOnATargetAllocatesNothingPerFrame) {
    Screen::SetSize(1280, 720);
    EventSystem::Reset();
    InputSystem inputSystem;
    EngineLoop::AddSystem(&inputSystem);
    MakeGround(400);
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    // The camera rides over the truck looking straight down; the fire area is the whole screen.
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetRotation(Math::Euler(90, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* area = GameObject::Create("FireArea");
    area->transform()->SetParent(canvas->transform(), false);
    auto* rect = area->AddComponent<RectTransform>();
    rect->StretchToParent();
    // An enemy that keeps pace 12 m ahead, under the middle of the screen.
    EntityCondition* enemy = MakeEnemy(Vec3(0, 1, 12), 1e9f);
    // Both follow the truck from outside the loop, so nothing but the game allocates.
    auto follow = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            const Vec3 at = p->transform()->position();
            camGo->transform()->SetPosition(Vec3(0, 25, at.z + 12));
            enemy->transform()->SetPosition(Vec3(0, 1, at.z + 12));
            EngineLoop::RunFrame(1.0 / 30.0);
        }
    };

    auto* input = GameObject::Create("Input")->AddComponent<InputHandler>();
    input->damageableMask.value = LayerMask::GetMask({"Enemy"});
    input->groundMask.value = LayerMask::GetMask({"Ground"});
    Controls controls;
    controls.fireArea = rect;
    input->SetUpControlsUI(controls);
    PlayerHandler::Camera = cam;
    PlayerHandler::PlayerInstance = p;
    input->StartUpdateInputs();
    input->StartForwardBoost();
    Input::PostPointerDown(3, Vec2(640, 360));

    // Long enough for the bullets in flight (and the routine records they use) to level off.
    follow(240);
    ASSERT_EQ(p->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
    // Forget it: the held finger must pick it again inside the measured frames.
    p->SetUpTargets(nullptr, GameEnums::TrackingGroup::FirstTrackingGroup);
    const uint64_t shots = RunStatistics::guns.shots;
    const float z = p->transform()->position().z;
    const long before = ih::test::HeapAllocations();
    follow(120);
    const long allocations = ih::test::HeapAllocations() - before;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(RunStatistics::guns.shots, shots);              // it fired...
    EXPECT_GT(p->transform()->position().z, z + 40.f); // ...while driving
    EXPECT_EQ(p->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
    EXPECT_EQ(enemy->OnZeroCondition.count(), 3u);
    EngineLoop::RemoveSystem(&inputSystem);
    EventSystem::Reset();
}

} // namespace
} // namespace ih::test
