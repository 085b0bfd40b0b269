// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "WheelWorld.h"

#include "engine/core/Application.h"
#include "game/vehicle/Garage.h"
#include "game/vehicle/Truck.h"

#include "engine/physics/PhysicsAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations++;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    g_allocations++;
    std::size_t al = std::size_t(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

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
    long before = g_allocations.load();
    for (int i = 0; i < 90; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_GT(Garage::figures()[0].speedKmh, 10.f);
    Application::SetHeadless(false);
}

} // namespace
} // namespace ih::test
