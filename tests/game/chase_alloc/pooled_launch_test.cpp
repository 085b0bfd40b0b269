// Launching a pooled enemy for the first time: its truck, a truck body, a fire point and guns that
// have never been out of their pools. All of that was made when the scene started, so a launch in
// play, its volleys and its retirement allocate nothing, the first time as much as the tenth.
// Counts come from a replaced global operator new: this binary holds only allocation tests.
#include "tests/game/enemies/EnemyWorld.h"
#include "tests/support/CountingAllocator.h"

#include "game/framework/RunStatistics.h"
#include "game/pathfinding/PathHandler.h"

namespace ih::test {
namespace {

class PooledLaunch : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        target = MakeTarget(Vec3(0, 1, 35));
        handler = MakeHandler(target, grid);
    }

    /// Takes the next enemy of the kind from the pool, launches it as the handler does, lets it
    /// chase and shoot for a second and retires it with its parts.
    void LaunchShootAndRetire(const char* kind) {
        GameObject* go = holder->EnemyPooler->Spawn(kind, Vec3(0, 0.3f, 10), Quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr) << kind;
        handler->SetUpEnemyAndLaunch(go);
        Enemy* enemy = go->GetComponent<Enemy>();
        ASSERT_TRUE(enemy->launched()) << kind;
        launched.push_back(enemy);
        Seconds(1);
        enemy->ReturnObjectsToPool();
        handler->currentSessionEnemies.clear();
        Frames(1);
    }

    Rigidbody* target = nullptr;
    PathHandler* grid = nullptr;
    EnemyHandler* handler = nullptr;
    std::vector<Enemy*> launched;
};

TEST_F(PooledLaunch, EveryEnemyOfThePoolLaunchesTheFirstTimeWithoutAllocating) {
    const char* kinds[] = {"EnemyLightPathFollow", "EnemyMediumPlayerFollow", "EnemyHeavyPathFollow"};
    launched.reserve(16);
    // One launch of each kind first: the engine's lists (ticking components, routines, renderers,
    // contacts) reach the working size of one enemy out with the first volleys, whoever fires them.
    for (const char* kind : kinds)
        LaunchShootAndRetire(kind);
    const uint64_t shotsBefore = RunStatistics::guns.shots;
    const long plainBefore = PlainHeapAllocations();
    const long allBefore = HeapAllocations();
    // The other nine of the pool (three more of each kind), each out for the first time with a
    // body, a fire point and guns drawn for it.
    for (int i = 3; i < 12; ++i)
        LaunchShootAndRetire(kinds[i % 3]);
    const long plain = PlainHeapAllocations() - plainBefore;
    const long all = HeapAllocations() - allBefore;

    EXPECT_EQ(plain, 0);
    EXPECT_EQ(all - plain, 0) << "over-aligned (physics, routine frames)";
    // Twelve different enemies, and their guns did fire.
    std::sort(launched.begin(), launched.end());
    EXPECT_EQ(std::unique(launched.begin(), launched.end()) - launched.begin(), 12);
    EXPECT_GT(RunStatistics::guns.shots, shotsBefore);
}

} // namespace
} // namespace ih::test
