/*
 * Checks the player component: the condition it starts with, its steering and drive input, its
 * healing when an enemy is destroyed, and its handlers on enemies it targets or rams. The tests
 * call its methods and collision callbacks directly and run frames only where a per-frame step,
 * the end of invincibility or a destruction has to happen. Many count the listeners on an enemy,
 * because targeting and ramming can both subscribe to the same one, and a double subscription
 * would count and heal twice. The truck data and the session complexity are static, so they are
 * set before the call that reads them.
 */
#include "PlayerWorld.h"

#include "engine/physics/Collision.h"
#include "engine/ui/Slider.h"
#include "game/framework/TargetData.h"

#include <cmath>

namespace ih::test {
namespace {

using Complexity = GameEnums::SessionComplexity;
using Group = GameEnums::TrackingGroup;

class PlayerTest : public PlayerWorld {};

/// The contact as the player sees it when it rams (or leaves) the enemy.
Collision ContactWith(EntityCondition* enemy) {
    // No physics is involved: the fields are filled from the enemy, so a test can call the
    // collision callbacks at the moment it chooses.
    Collision c;
    c.gameObject = enemy->gameObject();
    c.collider = enemy->GetComponent<Collider>();
    c.rigidbody = enemy->GetComponent<Rigidbody>();
    return c;
}

TEST_F(PlayerTest, CreationBuildsTheTruckFromThePlayersDataWithTheFirePointBase) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->truck);
    // The truck must hold the very same data object as PlayerTruck, not a copy with equal values.
    EXPECT_EQ(p->truck->truckData(), PlayerTruck::data);
    EXPECT_TRUE(p->truck->firePoint);
    // APACH (0) with D_FPType: 30000, not the data's 10000.
    EXPECT_FLOAT_EQ(ConditionOf(p)->maxCondition(), 30000.f);
    EXPECT_FLOAT_EQ(ConditionOf(p)->currentCondition(), 30000.f);
    // Two records, one per tracking group, nothing for the static group.
    EXPECT_EQ(p->TrackingGroupsTargetsDictionary.size(), 2u);
    // The dictionary and the named fields must share their records, or a target set through one
    // would not be seen through the other.
    EXPECT_EQ(p->TrackingGroupsTargetsDictionary[Group::FirstTrackingGroup], p->FirstTrackingGroupsTarget);
    EXPECT_EQ(p->TrackingGroupsTargetsDictionary[Group::SecondTrackingGroup], p->SecondTrackingGroupTarget);
    EXPECT_EQ(p->TargetOf(Group::StaticGroup), nullptr);
    EXPECT_EQ(p->movingForce, 0.f);
}

TEST_F(PlayerTest, BaseConditionByFirePointAndTruckType) {
    // Each fire point type with a base adds a tenth of it per step of the truck's enum value: GAZ
    // is 2, so 60000 + 12000 = 72000, and ZIL is 7, so 120000 + 84000 = 204000. A result of 0
    // means there is no base.
    struct Case {
        GameEnums::FirePointType type;
        GameEnums::Truck truck;
        int32_t expected;
    } cases[] = {
        {GameEnums::FirePointType::D_FPType, GameEnums::Truck::APACH, 30000},
        {GameEnums::FirePointType::DM_FPType, GameEnums::Truck::GAZ, 60000 + 2 * 60000 / 10},
        {GameEnums::FirePointType::DMP_FPType, GameEnums::Truck::RUBY, 90000 + 6 * 90000 / 10},
        {GameEnums::FirePointType::DCMP_FPType, GameEnums::Truck::ZIL, 120000 + 7 * 120000 / 10},
        // Types without a base keep the truck data's condition.
        {GameEnums::FirePointType::DP_FPType, GameEnums::Truck::ZIL, 0},
        {GameEnums::FirePointType::DCP_FPType, GameEnums::Truck::APACH, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Player::BaseCondition(c.type, c.truck), c.expected) << int(c.type) << " " << int(c.truck);
}

TEST_F(PlayerTest, TypeWithoutBaseKeepsTheDataCondition) {
    // The data is changed before MakePlayer because the condition is settled while the truck is
    // being set up. For this type BaseCondition returns 0, which must not replace the 12345.
    PlayerTruck::data->firePointType = GameEnums::FirePointType::DP_FPType;
    PlayerTruck::data->maxTrucksCondition = 12345;
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(ConditionOf(p)->maxCondition(), 12345.f);
}

TEST_F(PlayerTest, SteeringIsTheSidewaysShareOfTheDirectionToTheSeekPoint) {
    // With the truck at the origin and unturned, each seek position below is also the direction to
    // it.
    Player* p = MakePlayer(Vec3(0));
    ASSERT_NE(p, nullptr);
    struct Case {
        Vec3 seek;
        float expected;
    } cases[] = {
        {{0, 0, 20}, 0.f},                // straight ahead
        {{20, 0, 20}, std::sqrt(0.5f)},   // level, 45 degrees to the right
        {{-20, 0, 20}, -std::sqrt(0.5f)}, // 45 degrees to the left
        {{5, 0, 0}, 1.f},                 // square to the right
        {{0, 0, 0}, 0.f},                 // on the truck: no direction, straight on
    };
    // The direction is brought to length one before its sideways part is taken: (20, 0, 20) is
    // about 28.28 long, and 20 / 28.28 is 0.7071. Distance therefore drops out, and 5 m square to
    // the right already gives 1. The last row has length zero, which must give 0 and not a
    // division by zero.
    for (const Case& c : cases) {
        p->seekPoint->transform()->SetPosition(c.seek);
        EXPECT_NEAR(p->SteeringForce(), c.expected, 1e-4f) << c.seek.x << "," << c.seek.z;
        // The field must hold the same value that the call returns.
        EXPECT_EQ(p->steeringForce, p->SteeringForce());
    }
    // The truck turned 90 degrees to the right sees a seek point at +z on its left.
    p->transform()->SetRotation(Math::Euler(0, 90, 0));
    p->seekPoint->transform()->SetPosition(Vec3(0, 0, 20));
    // Turned this way the truck faces +x, so +z is square to its left.
    EXPECT_NEAR(p->SteeringForce(), -1.f, 1e-4f);
}

TEST_F(PlayerTest, DriveInputGrowsByTwoTenThousandthsPerStepUpToTwo) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    p->seekPoint->transform()->SetPosition(Vec3(0, 0, 20));
    p->MovePlayerTruck();
    EXPECT_NEAR(p->movingForce, 0.0002f, 1e-7f);
    // These 99 steps and the one above make 100, and 100 * 0.0002 is 0.02.
    for (int i = 0; i < 99; ++i)
        p->MovePlayerTruck();
    EXPECT_NEAR(p->movingForce, 0.02f, 1e-5f);
    // Near the cap it stops at 2, whatever the number of steps.
    p->movingForce = 1.9999f;
    // A full step from 1.9999 would reach 2.0001, so this one has to be cut short at 2.
    p->MovePlayerTruck();
    EXPECT_FLOAT_EQ(p->movingForce, 2.f);
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(p->MovingForce(), 2.f);
}

TEST_F(PlayerTest, HealingShareDependsOnTheComplexityAndStopsAtTheMaximum) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    Frames(1); // past the truck's invincibility
    EntityCondition* own = ConditionOf(p);
    const float max = own->maxCondition();
    // The reward is a share of the 20000 passed in: half on Low, a quarter on Medium, a tenth on
    // High. With 1000 of damage on Medium, the 5000 on offer is cut to the 1000 that was lost.
    struct Case {
        Complexity complexity;
        float damage, expectedGain;
    } cases[] = {
        {Complexity::Low, 15000, 10000}, {Complexity::Medium, 8000, 5000},
        {Complexity::High, 8000, 2000},  {Complexity::Medium, 1000, 1000}, // capped at the maximum
        {Complexity::Medium, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting each row from full condition keeps the rows independent of each other.
        own->ResetCondition(max);
        own->AddDamage(c.damage);
        SessionEvents::complexity = c.complexity;
        p->AddHealthForEnemyDestroy(20000);
        // For the first row this is 30000 - 15000 + 10000 = 25000.
        EXPECT_FLOAT_EQ(own->currentCondition(), max - c.damage + c.expectedGain) << int(c.complexity);
        EXPECT_LE(own->currentCondition(), max);
    }
}

TEST_F(PlayerTest, TargetTouchedTwiceIsListenedToOnceAndHealsOnce) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* enemy = MakeEnemy(Vec3(0, 1, 30));
    EntityCondition* own = ConditionOf(p);
    own->AddDamage(20000);
    const float before = own->currentCondition();
    SessionEvents::complexity = Complexity::Medium;

    Rigidbody* body = enemy->GetComponent<Rigidbody>();
    p->SetUpTargets(body, Group::FirstTrackingGroup);
    // Touching the same target again must replace its handlers, not add to them, or the counts
    // below would double.
    p->SetUpTargets(body, Group::FirstTrackingGroup);
    EXPECT_EQ(p->FirstTrackingGroupsTarget->target_rigidbody.Get(), body);
    EXPECT_EQ(p->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
    EXPECT_EQ(enemy->OnZeroCondition.count(), 3u);
    EXPECT_EQ(enemy->OnCurrentConditionChanged.count(), 1u);
    EXPECT_TRUE(p->targetPoint->activeSelf());
    // The marker's slider is scaled to the target.
    EXPECT_FLOAT_EQ(p->targetPoint->GetComponentInChildren<Slider>(true)->maxValue, 20000.f);

    enemy->AddDamage(5000);
    EXPECT_EQ(targetShown, 1);
    // The two hits add up to 25000 against a condition of 20000, so the enemy is destroyed here.
    enemy->AddDamage(20000);
    EXPECT_EQ(defeated, 1);
    // The gain is a quarter of the enemy's full 20000, not of the 15000 it had left before the
    // last hit.
    EXPECT_FLOAT_EQ(own->currentCondition(), before + 5000);
    // The player takes its handlers off once the enemy is destroyed, so a later event from it
    // cannot count or heal again.
    EXPECT_EQ(enemy->OnZeroCondition.count(), 0u);
    EXPECT_EQ(enemy->OnCurrentConditionChanged.count(), 0u);
    EXPECT_FALSE(p->targetPoint->activeSelf());
    // The record keeps its last target.
    EXPECT_EQ(p->FirstTrackingGroupsTarget->target_condition.Get(), enemy);
}

TEST_F(PlayerTest, SwitchingTargetsLeavesNothingOnThePreviousOne) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* a = MakeEnemy(Vec3(-5, 1, 30));
    EntityCondition* b = MakeEnemy(Vec3(5, 1, 30));
    p->SetUpTargets(a->GetComponent<Rigidbody>(), Group::FirstTrackingGroup);
    p->SetUpTargets(b->GetComponent<Rigidbody>(), Group::FirstTrackingGroup);
    EXPECT_EQ(a->OnZeroCondition.count(), 0u);
    EXPECT_EQ(b->OnZeroCondition.count(), 3u);
    // Destroying the dropped target is the real test: a handler left on it would raise the defeat
    // count and hide the marker that now belongs to the other enemy.
    a->AddDamage(1e6f);
    EXPECT_EQ(defeated, 0);
    EXPECT_TRUE(p->targetPoint->activeSelf());
}

TEST_F(PlayerTest, BodyWithoutConditionBecomesATargetWithoutListeners) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    GameObject* crate = GameObject::Create("Crate");
    auto* body = crate->AddComponent<Rigidbody>();
    p->SetUpTargets(body, Group::SecondTrackingGroup);
    EXPECT_EQ(p->SecondTrackingGroupTarget->target_rigidbody.Get(), body);
    // The body is recorded although it has no condition. With nothing to listen to or to show on
    // the slider, the marker stays hidden.
    EXPECT_FALSE(p->SecondTrackingGroupTarget->target_condition);
    EXPECT_FALSE(p->targetPoint->activeSelf());
}

TEST_F(PlayerTest, RammedEnemyIsListenedToOnceAndForgottenOnSeparation) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* enemy = MakeEnemy(Vec3(3, 1, 0));
    const Collision contact = ContactWith(enemy);
    // Several rounds show that the enemy can be rammed again after a separation, and that handlers
    // left behind by one round would be noticed in the next.
    for (int i = 0; i < 3; ++i) {
        p->OnCollisionEnter(contact);
        p->OnCollisionEnter(contact); // a second collider of the same enemy
        EXPECT_EQ(p->bumpedEnemies.size(), 1u);
        EXPECT_EQ(enemy->OnZeroCondition.count(), 3u);
        p->OnCollisionExit(contact);
        EXPECT_TRUE(p->bumpedEnemies.empty());
        EXPECT_EQ(enemy->OnZeroCondition.count(), 0u);
    }
    // Not an enemy: ignored.
    enemy->gameObject()->SetTag("Untagged");
    // The contact is the same as before and only the tag has changed, so the tag is what decides
    // whether a body counts as an enemy.
    p->OnCollisionEnter(contact);
    EXPECT_TRUE(p->bumpedEnemies.empty());
}

TEST_F(PlayerTest, RammedEnemyDestroyedInContactHealsCountsAndIsForgotten) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* enemy = MakeEnemy(Vec3(3, 1, 0), 8000);
    EntityCondition* own = ConditionOf(p);
    own->AddDamage(20000);
    const float before = own->currentCondition();
    p->OnCollisionEnter(ContactWith(enemy));
    // The enemy is destroyed with no OnCollisionExit to follow, so forgetting it and removing the
    // handlers must be done by the time this call returns.
    enemy->AddDamage(1e6f);
    EXPECT_EQ(defeated, 1);
    EXPECT_FLOAT_EQ(own->currentCondition(), before + 4000); // Low: half of 8000
    EXPECT_TRUE(p->bumpedEnemies.empty());
    EXPECT_EQ(enemy->OnZeroCondition.count(), 0u);
}

TEST_F(PlayerTest, RammedTargetIsNotAddedTwice) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* enemy = MakeEnemy(Vec3(3, 1, 0));
    p->SetUpTargets(enemy->GetComponent<Rigidbody>(), Group::FirstTrackingGroup);
    p->OnCollisionEnter(ContactWith(enemy));
    // As a target the enemy already carries the three handlers. Listing it as rammed too would
    // subscribe a second time, and the one defeat below would be counted twice.
    EXPECT_TRUE(p->bumpedEnemies.empty());
    EXPECT_EQ(enemy->OnZeroCondition.count(), 3u);
    enemy->AddDamage(1e6f);
    EXPECT_EQ(defeated, 1);
}

TEST_F(PlayerTest, AttacksTheFirstGroupsLiveTargetAndMovesTheMarkerToIt) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* enemy = MakeEnemy(Vec3(6, 1, 25));
    p->SetUpTargets(enemy->GetComponent<Rigidbody>(), Group::FirstTrackingGroup);
    // The marker is moved by the per-frame step, so frames have to run before its position is
    // read.
    Frames(2);
    const Vec3 m = p->targetPoint->transform()->position();
    EXPECT_NEAR(m.x, 6, 1e-3f);
    EXPECT_NEAR(m.z, 25, 1e-3f);
    // An inactive target is left alone: the marker stays where it was.
    enemy->gameObject()->SetActive(false);
    // The move comes after the switch to inactive, so a marker that still followed would end up at
    // x -40 instead of 6.
    enemy->transform()->SetPosition(Vec3(-40, 1, 90));
    Frames(2);
    EXPECT_NEAR(p->targetPoint->transform()->position().x, 6, 1e-3f);
}

TEST_F(PlayerTest, TicksOnlyInTheFrameList) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    // Counting the entries, not merely searching for one, also catches an object that is listed
    // twice.
    auto in = [](std::vector<MonoCached*>& l, MonoCached* c) { return std::count(l.begin(), l.end(), c); };
    EXPECT_EQ(in(MonoCached::customUpdates(), p), 1);
    EXPECT_EQ(in(MonoCached::customFixedUpdates(), p), 0);
    // Switching the object off must take it out of the list, or it would go on ticking while
    // inactive.
    p->gameObject()->SetActive(false);
    EXPECT_EQ(in(MonoCached::customUpdates(), p), 0);
}

TEST_F(PlayerTest, DestroyedPlayerLeavesNoHandlersBehind) {
    Player* p = MakePlayer();
    ASSERT_NE(p, nullptr);
    EntityCondition* target = MakeEnemy(Vec3(0, 1, 30));
    EntityCondition* rammed = MakeEnemy(Vec3(3, 1, 0));
    // One enemy is targeted and the other rammed, because the player keeps them in separate
    // places, the group's record and bumpedEnemies, and must clear both.
    p->SetUpTargets(target->GetComponent<Rigidbody>(), Group::FirstTrackingGroup);
    p->OnCollisionEnter(ContactWith(rammed));
    GameObject::Destroy(p->gameObject());
    Frames(1);
    // The enemies live on after the player, so a handler left here would call into a destroyed
    // object when they are hit.
    EXPECT_EQ(target->OnZeroCondition.count(), 0u);
    EXPECT_EQ(target->OnCurrentConditionChanged.count(), 0u);
    EXPECT_EQ(rammed->OnZeroCondition.count(), 0u);
}

} // namespace
} // namespace ih::test
