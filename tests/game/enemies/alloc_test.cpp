// Counts heap allocations with a replaced global operator new: this binary holds only this test.
// Only the plain form counts: the aligned form serves the physics allocator, whose contact
// manifolds grow when two bodies touch for the first time (enemies bumping into each other), which
// is the physics world's own business and not the enemies'.

#include "EnemyWorld.h"
#include "tests/support/CountingAllocator.h"

#include "game/pathfinding/PathHandler.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace ih::test {
namespace {

using EnemyAlloc = EnemyWorld;

// Three enemies of both follow types chasing a moving body: driving states, sensors, paths,
// their guns firing and the re-path passes allocate nothing per frame once they run.
TEST_F(EnemyAlloc, ChasingAndShootingAllocatesNothingPerFrame) {
    Rigidbody* target = MakeTarget(Vec3(0, 1, 40), Vec3(0, 0, 15));
    PathHandler* grid = nullptr;
    EnemyHandler* handler = MakeHandler(target, grid);
    const char* kinds[] = {"EnemyLightPathFollow", "EnemyMediumPlayerFollow", "EnemyHeavyPathFollow"};
    for (int i = 0; i < 3; ++i)
        handler->SetUpEnemyAndLaunch(
            holder->EnemyPooler->Spawn(kinds[i], Vec3(-6 + 6 * float(i), 0.3f, 10), Quat(1, 0, 0, 0)));
    Frames(1);
    // Stray shots between them must not end the chase.
    for (const Handle<Enemy>& e : handler->CurrentSessionEnemies())
        e->truck->trucksCondition->invincible = true;
    handler->enemiesPositionsCheckPeriod = 1;
    handler->StartCheckingEnemiesPositions(target);
    Seconds(3); // warm-up: first volleys, projectile pools and lists at their working sizes
    const long before = ih::test::PlainHeapAllocations();
    for (int i = 0; i < 90; ++i) {
        if (i % 30 == 0) handler->StartUpdateEnemiesPaths(grid);
        Frames(1);
    }
    EXPECT_EQ(ih::test::PlainHeapAllocations() - before, 0);
    EXPECT_EQ(handler->CurrentSessionEnemiesCount(), 3);
}

} // namespace
} // namespace ih::test
