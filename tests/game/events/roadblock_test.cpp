#include "RoadEventWorld.h"

#include "game/enemies/IdleState.h"
#include "game/framework/RunStatistics.h"

#include <set>

namespace ih::test {
namespace {

using FP = GameEnums::FirePointType;

class RoadBlocks : public RoadEventWorld {};

TEST_F(RoadBlocks, ArmingPlacesItAheadAndNeverDrawsTheContainerPlatformType) {
    RoadBlock* block = TakeRoadBlock();
    ASSERT_TRUE(block);
    std::set<FP> seen;
    for (int i = 0; i < 200; ++i) {
        block->AwakeEvent(Vec3(3, 1, 1000));
        seen.insert(block->roadBlockData->firePointType);
        ASSERT_TRUE(block->firePoint) << "arming " << i;
        EXPECT_EQ(block->firePoint->gameObject()->name(), EnumToName(block->roadBlockData->firePointType));
    }
    EXPECT_EQ(block->transform()->position(), Vec3(0, 0, 1000 + block->roadBlockData->zSpawnOffset));
    EXPECT_FALSE(seen.count(FP::DCMP_FPType));
    EXPECT_EQ(seen.size(), 7u) << "every other type comes up";
    // Each re-arming gave the previous fire point and its guns back first: the pools are whole.
    block->ReturnObjectsToPool();
    for (const auto& tag : holder->RoadBlocksFirePointPooler->tags)
        EXPECT_EQ(holder->RoadBlocksFirePointPooler->FindQueue(tag)->size(), 2u) << tag;
    EXPECT_FALSE(block->isActive());
    EXPECT_TRUE(Debug::captured().empty()) << Debug::captured().front().text;
}

TEST_F(RoadBlocks, OneThatCannotBeArmedGoesBackInsteadOfHoldingUpTheRoad) {
    RoadBlock* block = TakeRoadBlock();
    auto empty = std::make_shared<ObjectPoolerBase>();
    empty->AwakePooler();
    holder->RoadBlocksFirePointPooler = empty; // no fire point of any type
    block->AwakeEvent(Vec3(0, 1, 0));
    EXPECT_FALSE(block->isActive());
    ASSERT_FALSE(Debug::captured().empty());
    EXPECT_EQ(Debug::captured().back().level, LogLevel::Error);
    RoadBlock* bare = TakeRoadBlock();
    bare->roadBlockData = nullptr;
    bare->AwakeEvent(Vec3(0, 1, 0));
    EXPECT_FALSE(bare->isActive());
}

TEST_F(RoadBlocks, ArmingResetsEveryGunPointAndLeavesItWaitingForATruck) {
    RoadBlock* block = TakeRoadBlock();
    block->AwakeEvent(Vec3(0, 1, 0));
    Frames(1);
    ASSERT_TRUE(block->firePoint);
    EXPECT_FALSE(block->activated);
    EXPECT_EQ(block->targets.size(), block->firePoint->gunsPoints.size());
    for (GunPoint& point : block->firePoint->gunsPoints) {
        EXPECT_TRUE(point.gunsLocation->activeSelf()) << point.locationPath;
        EXPECT_EQ(ConditionOf(point)->currentCondition(), block->roadBlockData->conditionPerGun);
        EXPECT_TRUE(GunOf(point)) << point.locationPath << " has its gun";
    }
    for (auto& slot : block->targets)
        EXPECT_FALSE(slot->target_rigidbody.Get());
    EXPECT_EQ(block->NotNullTarget(), nullptr);
}

TEST_F(RoadBlocks, OpensWhenTheGunPointsAddUpToTheThresholdAndNotBefore) {
    RoadBlock* block = RoadBlockOf(FP::DP_FPType, 1000);
    ASSERT_TRUE(block);
    auto& points = block->firePoint->gunsPoints;
    ASSERT_EQ(points.size(), 4u);
    block->activated = true;
    // 101 in all: still closed.
    Frames(1); // past the points' invincibility of their switch-on
    ConditionOf(points[0])->AddDamage(974);
    for (size_t i = 1; i < 4; ++i)
        ConditionOf(points[i])->AddDamage(975);
    Frames(1);
    EXPECT_TRUE(block->isActive());
    EXPECT_TRUE(block->activated);
    // 100: open. Everything goes back to its pool.
    GameObject* fp = block->firePoint->gameObject();
    ConditionOf(points[0])->AddDamage(1);
    Frames(1);
    EXPECT_FALSE(block->isActive());
    EXPECT_FALSE(block->activated);
    EXPECT_FALSE(block->firePoint);
    EXPECT_FALSE(fp->activeSelf());
    EXPECT_EQ(fp->transform()->parent(), holder->RoadBlocksFirePointPooler->parentInScene->transform());
    EXPECT_EQ(holder->EventPooler->FindQueue("RoadBlock")->Front(), block->gameObject());
    EXPECT_EQ(holder->EventPooler->FindQueue("RoadBlock")->size(), 1u) << "listed once after its return";
}

TEST_F(RoadBlocks, AnOverkilledGunPointCountsBelowZero) {
    RoadBlock* block = RoadBlockOf(FP::D_FPType, 1000);
    auto& points = block->firePoint->gunsPoints;
    ASSERT_EQ(points.size(), 2u);
    block->activated = true;
    Frames(1);
    ConditionOf(points[0])->AddDamage(1899); // -899 and destroyed
    Frames(1);
    EXPECT_FALSE(points[0].gunsLocation->activeSelf());
    EXPECT_TRUE(block->isActive()) << "1000 - 899 = 101";
    ConditionOf(points[1])->AddDamage(1);
    Frames(1);
    EXPECT_FALSE(block->isActive()) << "999 - 899 = 100";
}

TEST_F(RoadBlocks, NothingOpensBeforeATruckHasWokenIt) {
    RoadBlock* block = RoadBlockOf(FP::D_FPType, 100);
    Frames(1);
    for (GunPoint& point : block->firePoint->gunsPoints)
        ConditionOf(point)->AddDamage(95);
    Frames(2);
    EXPECT_TRUE(block->isActive()) << "the sum is only taken while activated";
}

TEST_F(RoadBlocks, AGunPointBelowFiftyStopsFiringAtOnceAndKeepsItsGun) {
    RoadBlock* block = RoadBlockOf(FP::DM_FPType, 1000);
    auto& points = block->firePoint->gunsPoints;
    block->activated = true;
    Gun* hit = GunOf(points[1]);
    Gun* other = GunOf(points[0]);
    ASSERT_TRUE(hit && other);
    ASSERT_TRUE(InAnyGroup(*block->firePoint, hit));
    Frames(1);
    ConditionOf(points[1])->AddDamage(950); // exactly 50: still firing
    Frames(1);
    EXPECT_TRUE(InAnyGroup(*block->firePoint, hit));
    ConditionOf(points[1])->AddDamage(1); // 49
    Frames(1);
    EXPECT_FALSE(InAnyGroup(*block->firePoint, hit));
    EXPECT_TRUE(InAnyGroup(*block->firePoint, other));
    EXPECT_EQ(GunOf(points[1]), hit) << "the gun stays on its point";
    EXPECT_TRUE(block->isActive());
}

// Once woken a roadblock fires its static group every frame, and each tracking gun that holds a
// truck; one that found no truck to aim at waits for the next search instead of being told to
// fire at nothing (which would log and build a warning in the middle of the chase).
TEST_F(RoadBlocks, AWokenRoadBlockTellsOnlyTrackingGunsWithATruckToFire) {
    RoadBlock* block = RoadBlockOf(FP::DM_FPType, 1000);
    size_t tracking = 0;
    for (auto* group :
         {&block->firePoint->FirstTrackingGroupGuns, &block->firePoint->SecondTrackingGroupGuns})
        tracking += group->size();
    ASSERT_GT(tracking, 0u);
    block->activated = true;
    Debug::ClearCapture();
    const uint64_t shots = RunStatistics::guns.shots;
    Frames(3);
    for (const LogEntry& e : Debug::captured())
        EXPECT_EQ(e.text.find("without a target"), std::string::npos) << e.text;
    if (!block->firePoint->StaticGroupGuns.empty()) {
        EXPECT_GT(RunStatistics::guns.shots, shots) << "the static group fires";
    }
}

TEST_F(RoadBlocks, ATruckInTheTriggerMakesItTargetEveryTruckWithinAHundredMetres) {
    RoadBlock* block = TakeRoadBlock();
    MovePlayer(Vec3(0, 1, 0));
    block->AwakeEvent(Vec3(0, 1, -150)); // the barricade at z 50
    Enemy* near = MakeEnemy(Vec3(4, 0.3f, -20));
    Enemy* far = MakeEnemy(Vec3(-4, 0.3f, -80)); // 130 m away
    Frames(2);
    Collider* playerCollider = player->GetComponent<Collider>();
    block->OnTriggerEnter(playerCollider);
    EXPECT_TRUE(block->activated);
    std::set<const Rigidbody*> targeted;
    for (auto& slot : block->targets)
        if (const Rigidbody* b = slot->target_rigidbody.Get()) targeted.insert(b);
    EXPECT_FALSE(targeted.count(player)) << "the player's body has no truck on it";
    EXPECT_FALSE(targeted.count(far->GetComponent<Rigidbody>()));
    ASSERT_TRUE(targeted.count(near->GetComponent<Rigidbody>()));
    // Every tracking gun got a filled record.
    for (auto* group :
         {&block->firePoint->FirstTrackingGroupGuns, &block->firePoint->SecondTrackingGroupGuns})
        for (Gun* gun : *group) {
            ASSERT_TRUE(gun->targetData());
            EXPECT_EQ(gun->targetData()->target_rigidbody.Get(), near->GetComponent<Rigidbody>());
        }
}

TEST_F(RoadBlocks, AnEnemyDrivingInStandsIdleForASecondThenGoesOn) {
    RoadBlock* block = TakeRoadBlock();
    block->AwakeEvent(Vec3(0, 1, 400)); // far off: only the test's entries count
    Enemy* enemy = MakeEnemy(Vec3(0, 0.3f, -30));
    enemy->InjectNewTargetData(player);
    Frames(1);
    State<Enemy>* driving = enemy->followTypeStateController->currentState();
    ASSERT_TRUE(driving);
    Collider* body = enemy->GetComponentInChildren<Collider>();
    block->OnTriggerEnter(body);
    EXPECT_EQ(enemy->followTypeStateController->currentState(), IdleState::Instance());
    Seconds(0.9);
    block->OnTriggerEnter(body); // another collider of the same truck: no second memory of idle
    Seconds(0.5);
    EXPECT_EQ(enemy->followTypeStateController->currentState(), IdleState::Instance())
        << "the latest stop counts";
    Seconds(0.6);
    EXPECT_EQ(enemy->followTypeStateController->currentState(), driving);
}

TEST_F(RoadBlocks, OpeningWhileAnEnemyStandsSendsItOnAtOnce) {
    RoadBlock* block = RoadBlockOf(FP::D_FPType, 100);
    Enemy* enemy = MakeEnemy(Vec3(0, 0.3f, 60));
    Frames(1);
    State<Enemy>* driving = enemy->followTypeStateController->currentState();
    block->OnTriggerEnter(enemy->GetComponentInChildren<Collider>());
    ASSERT_EQ(enemy->followTypeStateController->currentState(), IdleState::Instance());
    block->activated = true;
    for (GunPoint& point : block->firePoint->gunsPoints)
        ConditionOf(point)->AddDamage(95);
    Frames(1);
    ASSERT_FALSE(block->isActive());
    EXPECT_EQ(enemy->followTypeStateController->currentState(), driving)
        << "switching off ends the idle routine; the enemy must not stand for good";
}

TEST_F(RoadBlocks, ArmingClearsObstaclesAlongTheBarricadeButNothingFurther) {
    RoadBlock* block = TakeRoadBlock();
    GameObject* close = Obstacle(Vec3(9, 0.5f, 215));
    GameObject* edge = Obstacle(Vec3(24.5f, 0.5f, 200)); // its near face 21 m from the last centre
    GameObject* beyond = Obstacle(Vec3(0, 0.5f, 230));
    Frames(1);
    block->AwakeEvent(Vec3(0, 1, 0));
    EXPECT_FALSE(close->activeSelf());
    EXPECT_TRUE(edge->activeSelf());
    EXPECT_TRUE(beyond->activeSelf());
    EXPECT_TRUE(block->isActive());
}

} // namespace
} // namespace ih::test
