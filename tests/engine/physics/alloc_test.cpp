// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "PhysicsWorldTest.h"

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

using PhysicsAllocTest = PhysicsWorldTest;

TEST_F(PhysicsAllocTest, BulletMemoryGoesThroughTheEngineHooks) {
    uint64_t before = PhysicsAllocator::stats().allocations;
    long heapBefore = g_allocations.load();
    BodyBox("box", Vec3(0), Vec3(1));
    Ticks(1);
    EXPECT_GT(PhysicsAllocator::stats().allocations, before);
    EXPECT_GT(g_allocations.load(), heapBefore);
    EXPECT_GT(PhysicsAllocator::stats().liveBytes, 0u);
}

// Bodies landing, resting, colliding and being switched off and on again, with rays, overlaps
// and trigger traffic every tick: once the working set has been seen, nothing reaches the heap.
TEST_F(PhysicsAllocTest, SteadyPlayAllocatesNothing) {
    Ground();
    BoxCollider* zone = StaticBox("zone", Vec3(0, 0.5f, 0), Vec3(6, 1, 6));
    zone->SetTrigger(true);
    zone->gameObject()->AddComponent<ContactLog>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        Vec3 p(float(i % 6) * 1.5f - 4, 1 + float(i / 6) * 1.2f, float(i % 4) - 1.5f);
        Rigidbody* b = i % 2 ? BodySphere("ball", p, 0.4f) : BodyBox("box", p, Vec3(0.8f));
        b->gameObject()->AddComponent<ContactLog>();
        bodies.push_back(b);
    }
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    int frame = 0;
    auto cycle = [&] {
        for (int i = 0; i < 30; ++i, ++frame) {
            Rigidbody* pooled = bodies[size_t(frame % 24)];
            pooled->gameObject()->SetActive(false);
            pooled->transform()->SetPosition(Vec3(float(frame % 5) - 2, 3, 0));
            pooled->gameObject()->SetActive(true);
            bodies[size_t((frame * 7) % 24)]->AddForceAtPosition(Vec3(0, 30, 5), Vec3(0, 1, 0),
                                                                 ForceMode::Impulse);
            Physics::Raycast(Vec3(float(frame % 9) - 4, 5, 0), Vec3(0, -1, 0), hit, 10,
                             LayerMask::kEverything);
            Physics::OverlapSphere(Vec3(0, 0.5f, 0), 2, found, LayerMask::kEverything);
            Physics::CheckSphere(Vec3(2, 0.5f, 1), 1, LayerMask::kEverything);
            Ticks(1);
        }
    };
    for (int i = 0; i < 10; ++i)
        cycle(); // warm-up: pools, pair caches and free lists grow
    long before = g_allocations.load();
    uint64_t heapBlocks = PhysicsAllocator::stats().heapBlocks;
    for (int i = 0; i < 20; ++i)
        cycle();
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(PhysicsAllocator::stats().heapBlocks, heapBlocks);
}

} // namespace
} // namespace ih::test
