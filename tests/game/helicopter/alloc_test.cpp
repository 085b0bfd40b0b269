// Counts heap allocations with a replaced global operator new: this binary holds only this test.
// Only the plain form counts (the aligned form serves the physics allocator's contact pools).
#include "HelicopterWorld.h"
#include "tests/support/CountingAllocator.h"

#include "engine/core/Lifecycle.h"

namespace ih::test {
namespace {

using HelicopterAlloc = HelicopterWorld;

// Following, banking, spinning its rotors and firing at a truck driving at 12 m/s allocates
// nothing per frame once the projectile pools are warm.
TEST_F(HelicopterAlloc, ChasingAndShootingAllocatesNothingPerFrame) {
    player->SetVelocity(Vec3(0, 0, 12));
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli && heli->armed());
    // Warm-up: volleys well past the projectiles' lifetime, so the projectile pools and the
    // routine frames are at their working sizes.
    Seconds(8);
    const long before = PlainHeapAllocations();
    Frames(90);
    EXPECT_EQ(PlainHeapAllocations() - before, 0);
    EXPECT_TRUE(heli->isActive());
}

// Once it has been armed and given back a few times, arming and returning again allocate nothing:
// the target record, the data copy and the subscriptions are reused.
TEST_F(HelicopterAlloc, ArmingAgainAllocatesNothing) {
    Helicopter* heli = nullptr;
    // Armings come frames apart in play; each frame runs the starts that the last one queued.
    for (int i = 0; i < 20; ++i) { // every fire point type is drawn at least once, most likely
        heli = Arm();
        ASSERT_TRUE(heli);
        heli->ReturnObjectsToPool();
        Lifecycle::RunPendingStarts();
    }
    const long before = PlainHeapAllocations();
    for (int i = 0; i < 5; ++i) {
        heli = Arm();
        ASSERT_TRUE(heli);
        heli->ReturnObjectsToPool();
        Lifecycle::RunPendingStarts();
    }
    EXPECT_EQ(PlainHeapAllocations() - before, 0);
}

} // namespace
} // namespace ih::test
