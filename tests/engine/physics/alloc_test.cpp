// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "PhysicsWorldTest.h"

#include "engine/physics/PhysicsAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>


namespace ih::test {
namespace {

using PhysicsAllocTest = PhysicsWorldTest;

TEST_F(PhysicsAllocTest, BulletMemoryGoesThroughTheEngineHooks) {
    uint64_t before = PhysicsAllocator::stats().allocations;
    long heapBefore = ih::test::HeapAllocations();
    BodyBox("box", Vec3(0), Vec3(1));
    Ticks(1);
    EXPECT_GT(PhysicsAllocator::stats().allocations, before);
    EXPECT_GT(ih::test::HeapAllocations(), heapBefore);
    EXPECT_GT(PhysicsAllocator::stats().liveBytes, 0u);
}

// Bodies dropped again and again onto the ground (taken out of the pool one per tick, as pooled
// objects are), landing, resting and passing a trigger, with rays, overlaps and forces every tick:
// once the working set has been seen, nothing reaches the heap.
TEST_F(PhysicsAllocTest, SteadyPlayAllocatesNothing) {
    Ground();
    BoxCollider* zone = StaticBox("zone", Vec3(0, 0.5f, 0), Vec3(5, 1, 5));
    zone->SetTrigger(true);
    zone->gameObject()->AddComponent<ContactLog>();
    std::vector<Rigidbody*> bodies;
    std::vector<Vec3> slots;
    for (int i = 0; i < 24; ++i) {
        slots.push_back(Vec3(float(i % 6) * 1.5f - 4, 0.5f, float(i / 6) * 1.5f - 2));
        Rigidbody* b =
            i % 2 ? BodySphere("ball", slots.back(), 0.4f) : BodyBox("box", slots.back(), Vec3(0.8f));
        b->gameObject()->AddComponent<ContactLog>();
        bodies.push_back(b);
    }
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    int frame = 0;
    auto cycle = [&] {
        for (int i = 0; i < 24; ++i, ++frame) {
            size_t k = size_t(frame % 24);
            bodies[k]->gameObject()->SetActive(false);
            bodies[k]->transform()->SetPositionAndRotation(slots[k] + Vec3(0, 0.6f, 0), Quat(1, 0, 0, 0));
            bodies[k]->gameObject()->SetActive(true);
            bodies[(k + 12) % 24]->AddForceAtPosition(Vec3(0, 5, 0), slots[(k + 12) % 24], ForceMode::Force);
            Physics::Raycast(Vec3(float(frame % 9) - 4, 5, 0), Vec3(0, -1, 0), hit, 10,
                             LayerMask::kEverything);
            Physics::OverlapSphere(Vec3(0, 0.5f, 0), 2, found, LayerMask::kEverything);
            Physics::CheckSphere(Vec3(2, 0.5f, 1), 1, LayerMask::kEverything);
            Ticks(1);
        }
    };
    for (int i = 0; i < 10; ++i)
        cycle(); // warm-up: pools, pair caches and free lists grow
    long before = ih::test::HeapAllocations();
    uint64_t heapBlocks = PhysicsAllocator::stats().heapBlocks;
    for (int i = 0; i < 20; ++i)
        cycle();
    EXPECT_EQ(ih::test::HeapAllocations() - before, 0);
    EXPECT_EQ(PhysicsAllocator::stats().heapBlocks, heapBlocks);
    EXPECT_GT(zone->gameObject()->GetComponent<ContactLog>()->triggerEnters, 100);
    EXPECT_GT(bodies[0]->gameObject()->GetComponent<ContactLog>()->enters, 20);
}

} // namespace
} // namespace ih::test
