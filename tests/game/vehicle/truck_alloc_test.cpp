// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "WheelWorld.h"

#include "engine/core/Application.h"
#include "game/demos/Garage.h"
#include "game/vehicle/Truck.h"

#include "engine/physics/PhysicsAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih::test {
namespace {

using TruckAllocTest = WheelWorld;

// The whole garage (64 trucks with guns, driven and steered every frame, the clamp and the
// report figures) once it runs: nothing on the heap per frame.
TEST_F(TruckAllocTest, DrivingTheGarageAllocatesNothingPerFrame) {
    Application::SetHeadless(true); // headless, the garage drives
    ASSERT_TRUE(SceneManager::LoadSceneNow("Garage"));
    for (int i = 0; i < 30; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    ASSERT_EQ(Garage::figures().size(), 64u);
    for (int i = 0; i < 30; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    long before = ih::test::HeapAllocations();
    for (int i = 0; i < 90; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
    EXPECT_GT(Garage::figures()[0].speedKmh, 10.f);
    Application::SetHeadless(false);
}

} // namespace
} // namespace ih::test
