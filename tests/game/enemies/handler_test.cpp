/*
 * Runs the enemy handler against a real path grid and a player body, and checks how enemies enter
 * its list, get paths and leave it. SetUp links grid and handler to each other; after that a test
 * either lets the spawner fill the list over time or fills it at once through Launch. Periodic
 * spawning, position checks and path updates begin when a test calls their Start method, and they
 * advance while Seconds or Frames run. The list is read by index, so enemies whose slots will
 * shift are first held by pointer.
 */
#include "EnemyWorld.h"

#include "engine/core/Time.h"
#include "game/framework/RunStatistics.h"
#include "game/pathfinding/PathHandler.h"

#include <algorithm>
#include <limits>
#include <set>

namespace ih::test {
namespace {

class Spawner : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        player = MakeTarget(Vec3(0, 0.3f, 0));
        GameObject* gridObject = GameObject::Create("PathGrid");
        grid = gridObject->AddComponent<PathHandler>();
        grid->gridOffset = Vec3(-10, 0, -50);
        grid->pathGridHeight = 200;
        grid->pathGridWidth = 10;
        for (float x : {-6.f, 0.f, 6.f}) {
            GameObject* end = GameObject::Create("End");
            end->transform()->SetParent(gridObject->transform(), false);
            end->transform()->SetPosition(Vec3(x, 0, 200));
            grid->pathsEndPoints.push_back(end->transform());
        }
        // Comes after the offset, the size and the end points, which describe the grid to be
        // built.
        grid->CreateGrid(Vec3(0));
        handler = GameObject::Create("Enemies")->AddComponent<EnemyHandler>();
        handler->pathHandler = grid;
        handler->player_rigidbody = player;
        // An enemy left farther behind than this is retired by the position check; the -151 of a
        // later test is just past it.
        handler->distanceToDestroyEnemy = 150;
        grid->InjectEnemyHandler(handler);
    }
    /// Launches `n` enemies through the handler, spread across the road `ahead` metres before the
    /// player (by default out of firing range, so that they do not shoot each other).
    void Launch(int n, float ahead = 80) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = holder->EnemyPooler->Spawn(
                "EnemyLightPathFollow", Vec3(-6 + 6 * float(i), 0.3f, player->position().z + ahead),
                Quat(1, 0, 0, 0));
            // On failure this leaves Launch alone and the calling test goes on, so a test that
            // depends on the number checks the list itself.
            ASSERT_NE(go, nullptr);
            handler->SetUpEnemyAndLaunch(go);
        }
    }

    Rigidbody* player = nullptr;
    PathHandler* grid = nullptr;
    EnemyHandler* handler = nullptr;
};

TEST_F(Spawner, FirstSpawnAfterFifteenSecondsAndNeverMoreThanThreeListed) {
    handler->StartSpawnRandomEnemyEveryPeriod(player);
    Seconds(14.9);
    EXPECT_EQ(handler->CurrentSessionEnemiesCount(), 0);
    Seconds(0.2);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 1);
    Enemy* first = handler->CurrentSessionEnemies()[0].Get();
    EXPECT_TRUE(first->launched());
    EXPECT_EQ(first->targetRigidbody(), player);
    // The spawner keeps going but stops at the maximum; nothing else removes them here.
    Seconds(15 * 5);
    // Five more periods would bring the list to six, so three shows the cap at work.
    EXPECT_EQ(handler->CurrentSessionEnemiesCount(), 3);
    EXPECT_EQ(RunStatistics::chase.enemiesSpawned, 3);
}

TEST_F(Spawner, MaximumClimbsByOneEveryTenSecondsUpToThree) {
    handler->maxCurrentSessionEnemiesCount = 1;
    handler->enemySpawnEveryPeriodTime = 1000; // only the maximum matters here
    handler->StartSpawnRandomEnemyEveryPeriod(player);
    // The waits add up to 9.9, 10.1, 19.9, 20.1 and 50.1 s, so the steps to 2 and to 3 are closely
    // bracketed and the last wait shows that the climb ends there.
    const std::pair<double, int> steps[] = {{9.9, 1}, {0.2, 2}, {9.8, 2}, {0.2, 3}, {30, 3}};
    for (auto [seconds, expected] : steps) {
        Seconds(seconds);
        EXPECT_EQ(handler->maxCurrentSessionEnemiesCount, expected) << Time::realtimeSinceStartup();
    }
}

TEST_F(Spawner, SpawnPositionIsAWholeXAcrossTheGridSeventyMetresBehind) {
    // The player stands at x = 3, yet the x range stays that of the grid of width 10, -5 to 4;
    // height and z come from the player: 500 - 70 = 430.
    player->transform()->SetPosition(Vec3(3, 0.7f, 500));
    std::set<int> xs;
    for (int i = 0; i < 400; ++i) {
        const Vec3 p = handler->RandomPositionNearPlayer();
        EXPECT_EQ(p.x, std::floor(p.x));
        xs.insert(int(p.x));
        EXPECT_FLOAT_EQ(p.y, 0.7f);
        EXPECT_FLOAT_EQ(p.z, 430);
    }
    EXPECT_EQ(*xs.begin(), -5);
    EXPECT_EQ(*xs.rbegin(), 4);
    EXPECT_EQ(xs.size(), 10u);
}

TEST_F(Spawner, TwoRemovalsInConsecutiveSlotsTakeTwoPasses) {
    Launch(3);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 3);
    Enemy* a = handler->CurrentSessionEnemies()[0].Get();
    Enemy* b = handler->CurrentSessionEnemies()[1].Get();
    Enemy* c = handler->CurrentSessionEnemies()[2].Get();
    // Destroyed, but with conditions the death does not clamp: both below 0.95.
    a->truck->trucksCondition->ResetCondition(0.5f);
    b->truck->trucksCondition->ResetCondition(0.f);
    // With a period of one second, 1.5 s covers the first pass and 3 s in total the second.
    // Removing a slides b into slot 0 while the pass moves on to slot 1, so b waits for the next
    // one.
    handler->enemiesPositionsCheckPeriod = 1;
    handler->StartCheckingEnemiesPositions(player);
    Seconds(1.5);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 2);
    EXPECT_EQ(handler->CurrentSessionEnemies()[0].Get(), b);
    Seconds(1.5);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 1);
    EXPECT_EQ(handler->CurrentSessionEnemies()[0].Get(), c);
}

TEST_F(Spawner, CheckRetiresEnemiesLeftBehindAndKeepsTheNearOnes) {
    Launch(1, 100);
    Launch(1, -151);
    Enemy* near = handler->CurrentSessionEnemies()[0].Get();
    Enemy* far = handler->CurrentSessionEnemies()[1].Get();
    handler->enemiesPositionsCheckPeriod = 1;
    handler->StartCheckingEnemiesPositions(player);
    Seconds(1.5);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 1);
    EXPECT_EQ(handler->CurrentSessionEnemies()[0].Get(), near);
    EXPECT_FALSE(far->gameObject()->activeSelf());
    EXPECT_FALSE(far->launched());
    EXPECT_TRUE(near->gameObject()->activeSelf());
}

TEST_F(Spawner, RePathGivesEnemyIItsOwnEndPointAndStopsWhereEndPointsRunOut) {
    // Behind the player, where the grid lies (it reaches 50 m ahead of the road position).
    Launch(3, -80);
    auto extra = holder->EnemyPooler->Spawn("EnemyHeavyPathFollow", Vec3(0, 0.3f, -100), Quat(1, 0, 0, 0));
    handler->SetUpEnemyAndLaunch(extra);
    ASSERT_EQ(handler->CurrentSessionEnemiesCount(), 4);
    // Serves as a marker: there is no end point 3 for the fourth enemy, so its path must still
    // point at this vector after the update.
    std::vector<Node*> keep;
    Enemy* fourth = handler->CurrentSessionEnemies()[3].Get();
    fourth->ReTracePath(&keep);
    handler->StartUpdateEnemiesPaths(grid);
    Frames(5);
    for (int i = 0; i < 3; ++i) {
        Enemy* e = handler->CurrentSessionEnemies()[size_t(i)].Get();
        ASSERT_TRUE(e->PathCheck()) << i;
        // The path runs toward end point i: its last node is the grid node nearest to it.
        const Vec3 last = e->path->back()->worldPosition;
        // Grid nodes need not sit exactly on x = -6, 0 or 6, hence the tolerance of one cell.
        EXPECT_NEAR(last.x, grid->pathsEndPoints[size_t(i)]->position().x, grid->cellSize()) << i;
    }
    EXPECT_EQ(fourth->path, &keep);
}

TEST_F(Spawner, APoolComingRoundToAnEnemyStillOutRelaunchesItWithoutLosingParts) {
    auto pooler = Copy<ObjectPoolerBase>("EnemyPooler");
    // Set before AwakePooler fills the pools. With one object per pool, the second Spawn hands out
    // the enemy that is still driving.
    for (auto& pool : pooler->pools)
        pool.size = 1;
    pooler->AwakePooler();
    auto waiting = [this] {
        size_t n = 0;
        // Sums over the tags, so the count holds whichever truck body is mounted.
        for (const std::string& tag : holder->TrucksPooler->tags)
            n += holder->TrucksPooler->FindQueue(tag)->size();
        return n;
    };
    const size_t bodies = waiting();
    for (int i = 0; i < 2; ++i)
        handler->SetUpEnemyAndLaunch(
            pooler->Spawn("EnemyLightPathFollow", Vec3(0, 0.3f, 80), Quat(1, 0, 0, 0)));
    EXPECT_EQ(handler->CurrentSessionEnemiesCount(), 1);
    EXPECT_EQ(RunStatistics::chase.enemiesSpawned, 2);
    Enemy* e = handler->CurrentSessionEnemies()[0].Get();
    EXPECT_EQ(e->transform()->GetChild(0)->childCount(), 1); // one body mounted, not two
    EXPECT_EQ(waiting(), bodies - 1);
    e->ReturnObjectsToPool();
    EXPECT_EQ(waiting(), bodies);
}

TEST_F(Spawner, GameOverDestroysEveryListedEnemyButTheInvincible) {
    Launch(3);
    // Lets the switch-on invincibility pass, which would otherwise shield the first two as well.
    Frames(1);
    Enemy* shielded = handler->CurrentSessionEnemies()[2].Get();
    shielded->truck->trucksCondition->invincible = true;
    handler->GameOver();
    for (int i = 0; i < 2; ++i) {
        // Retired enemies stay in the list after a game over, so the same slots can be read again.
        Enemy* e = handler->CurrentSessionEnemies()[size_t(i)].Get();
        EXPECT_FALSE(e->gameObject()->activeSelf());
        EXPECT_FALSE(e->launched());
    }
    EXPECT_TRUE(shielded->gameObject()->activeSelf());
    // A second game over does not blow up the retired ones again.
    const float before = handler->CurrentSessionEnemies()[0]->truck->trucksCondition->currentCondition();
    handler->GameOver();
    EXPECT_EQ(handler->CurrentSessionEnemies()[0]->truck->trucksCondition->currentCondition(), before);
}

} // namespace
} // namespace ih::test
