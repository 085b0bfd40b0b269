// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "WheelWorld.h"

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
    for (int i = 0; i < 100; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    long before = g_allocations.load();
    uint64_t heapBlocks = PhysicsAllocator::stats().heapBlocks;
    for (int i = 0; i < 150; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(PhysicsAllocator::stats().heapBlocks, heapBlocks);
    for (RaycastWheel* w : wheels)
        EXPECT_TRUE(w->IsGrounded());
}

} // namespace
} // namespace ih::test
