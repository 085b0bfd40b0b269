// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "WheelWorld.h"

#include "engine/physics/PhysicsAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih::test {
namespace {

using WheelAllocTest = WheelWorld;

TEST_F(WheelAllocTest, DrivingOnRaycastWheelsAllocatesNothingPerTick) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("WheelTest"));
    GameObject* truck = GameObject::Find("WheelTestBody");
    ASSERT_NE(truck, nullptr);
    std::vector<RaycastWheel*> wheels;
    truck->GetComponentsInChildren<RaycastWheel>(wheels);
    ASSERT_EQ(wheels.size(), 4u);
    for (RaycastWheel* w : wheels)
        w->motorTorque = 800;
    wheels[0]->steerAngle = wheels[1]->steerAngle = 15;
    // A hundred frames run first so that whatever is allocated on first use already exists when
    // the counters are read; without them that warm-up would be charged to the measured frames.
    for (int i = 0; i < 100; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    long before = ih::test::HeapAllocations();
    // The physics allocator reports its heap blocks itself, so its growth is compared separately
    // from the count of operator new.
    uint64_t heapBlocks = PhysicsAllocator::stats().heapBlocks;
    for (int i = 0; i < 150; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
    EXPECT_EQ(PhysicsAllocator::stats().heapBlocks, heapBlocks);
    // Zero allocations would prove little for a truck in the air, so the wheels must still touch
    // the ground.
    for (RaycastWheel* w : wheels)
        EXPECT_TRUE(w->IsGrounded());
}

} // namespace
} // namespace ih::test
