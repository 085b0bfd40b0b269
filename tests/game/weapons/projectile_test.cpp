/*
 * Fires pooled bullets and rockets at targets and checks how far a shot reaches, whom it damages
 * and when it switches itself off. The fixture wakes the pools before each test and takes
 * projectiles from them; tests that need other numbers give the projectile an edited copy of its
 * unit data. Flight advances through Frames, so a lifetime is checked by counting frames on either
 * side of the expected moment.
 */
#include "WeaponWorld.h"

#include "game/data/BattleUnitData.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Rocket.h"

namespace ih::test {
namespace {

class ProjectileTest : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        holder = WakePools();
    }
    GameObject* Spawn(const char* tag, const Vec3& at, const Quat& rotation = Quat(1, 0, 0, 0)) {
        return holder->BattleUnitPooler->Spawn(tag, at, rotation);
    }
    /// A rocket of the pool with the given damage and radius that sees only the Enemy layer.
    Rocket* MakeRocket(const Vec3& at, float damage, float radius) {
        Rocket* r = Spawn("RocketStatic", at)->GetComponent<Rocket>();
        // The edits go into a copy, so the data object the rocket held before keeps its own
        // damage, radius and masks.
        auto data = std::make_shared<BattleUnitData>(*r->battleUnitData());
        data->damage = damage;
        data->damageRadius = radius;
        data->damageable.value = LayerMask::GetMask({"Enemy"});
        data->interactibleWith.value = LayerMask::GetMask({"Enemy"});
        r->SetBattleUnitData(data);
        return r;
    }
    ObjectPoolersHolder* holder = nullptr;
};

TEST_F(ProjectileTest, BulletRayCoversTwoHundredthsOfASecond) {
    Bullet* b = Spawn("BulletLowDamage", Vec3(0, 50, 0))->GetComponent<Bullet>();
    auto data = std::make_shared<BattleUnitData>(*b->battleUnitData());
    data->speed = 100;
    b->SetBattleUnitData(data);
    // 100 m/s for 0.02 s gives 2 m. No frame runs in between, so assigning the data must itself
    // refresh the distance.
    EXPECT_FLOAT_EQ(b->rayDistance, 2.f);
    EXPECT_NE(b->battleUnitData(), b->battleUnitDataToCopy); // its own copy
}

TEST_F(ProjectileTest, BulletDamagesTheConditionAboveTheColliderAndStops) {
    EntityCondition* target = MakeTarget(Vec3(0, 1, 20));
    // The collider sits on a child: the condition is found on the nearest ancestor.
    target->GetComponent<BoxCollider>()->SetEnabled(false);
    GameObject* part = GameObject::Create("Armour");
    part->SetLayer(Layer("Enemy"));
    part->transform()->SetParent(target->transform(), false);
    // The part sits at the target's own position, so this box is 6 m deep around z = 20, with its
    // near face at z = 17.
    part->AddComponent<BoxCollider>()->SetSize(Vec3(4, 4, 6));
    GameObject* go = Spawn("BulletHighDamage", Vec3(0, 1, 0));
    const float damage = go->GetComponent<Bullet>()->battleUnitData()->damage;
    Frames(15);
    EXPECT_FLOAT_EQ(target->currentCondition(), 1000 - damage);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(RunStatistics::guns.hits, 1u);
}

TEST_F(ProjectileTest, ThinTargetBetweenTwoRaysIsMissed) {
    // Speed 120 at 30 frames per second: 4 m per frame against a 2.4 m ray.
    GameObject* go = Spawn("BulletLowDamage", Vec3(0, 1, 0));
    Frames(1); // now at z = 4, its ray reaching 6.4
    // The box spans z = 7.1 to 7.3, inside the stretch from 6.4 to 8 that neither this frame's ray
    // nor the next one covers.
    EntityCondition* thin = MakeTarget(Vec3(0, 1, 7.2f), 1000, Vec3(4, 4, 0.2f)); // one more frame: z = 8
    Frames(3);
    EXPECT_FLOAT_EQ(thin->currentCondition(), 1000);
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(ProjectileTest, BulletSwitchesOffTwoRealSecondsAfterItsSpawn) {
    Time::SetTimeScale(0.5f);
    GameObject* go = Spawn("BulletLowDamage", Vec3(0, 100, 0), Math::Euler(-90, 0, 0)); // into the sky
    // 58 frames are 1.93 real seconds and 62 are 2.07. At half time scale only 1.03 game seconds
    // have passed by then, so a lifetime counted in game time would fail the last check.
    Frames(58);
    EXPECT_TRUE(go->activeSelf());
    Frames(4);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(ProjectileTest, RocketDamageFallsOffTenPerMetreAndHealsFarTargets) {
    EntityCondition* near = MakeTarget(Vec3(3, 0, 0), 1000, Vec3(1));
    // Twelve metres away, but its wide collider reaches into the blast.
    EntityCondition* far = MakeTarget(Vec3(0, 0, 12), 1000, Vec3(2, 2, 20));
    // Damage is 100 less 10 per metre: 70 at 3 m leaves the near target 930. At 12 m it is 100 -
    // 120 = -20, which heals the far one from 500 to 520.
    far->AddDamage(500);
    Rocket* r = MakeRocket(Vec3(0), 100, 5);
    r->Explosion();
    EXPECT_FLOAT_EQ(near->currentCondition(), 930);
    EXPECT_FLOAT_EQ(far->currentCondition(), 520);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    // The check takes the back of the queue to be the explosion handed out last.
    const PoolQueue* booms = holder->EffectPooler->FindQueue("SmallExplosion");
    EXPECT_TRUE(booms->At(booms->size() - 1)->activeSelf());
}

TEST_F(ProjectileTest, RocketExplodesWhenItComesCloseToSomething) {
    EntityCondition* target = MakeTarget(Vec3(0, 0, 12), 1000, Vec3(3));
    Rocket* r = MakeRocket(Vec3(0), 100, 4);
    r->Launch(nullptr);
    Frames(5); // 1.5 m per frame at 45 m/s: the front face at 10.5 m is reached in the seventh
    // At about 7.5 m the face is already inside the 4 m damage radius, yet the rocket must still
    // fly: the radius decides who is hurt, not when it goes off.
    EXPECT_TRUE(r->gameObject()->activeSelf());
    Frames(4);
    EXPECT_FALSE(r->gameObject()->activeSelf());
    EXPECT_LT(target->currentCondition(), 1000);
    EXPECT_EQ(RunStatistics::guns.hits, 1u);
}

TEST_F(ProjectileTest, TargetWithTwoCollidersInTheBlastIsDamagedTwice) {
    EntityCondition* target = MakeTarget(Vec3(2, 0, 0), 1000, Vec3(1));
    GameObject* cab = GameObject::Create("Cab");
    cab->SetLayer(Layer("Enemy"));
    cab->transform()->SetParent(target->transform(), false);
    cab->transform()->SetLocalPosition(Vec3(0, 0, 1.5f));
    cab->AddComponent<BoxCollider>();
    MakeRocket(Vec3(0), 100, 5)->Explosion();
    // The cab is 2.5 m from the blast, but both hits cost 100 - 10 * 2 = 80, because the distance
    // is taken to the target's own position and not to each collider.
    EXPECT_FLOAT_EQ(target->currentCondition(), 1000 - 2 * (100 - 20));
}

TEST_F(ProjectileTest, RocketThatMeetsNothingExplodesThreeRealSecondsAfterLaunch) {
    Time::SetTimeScale(0.5f);
    Rocket* r = MakeRocket(Vec3(0, 200, 0), 100, 5);
    r->transform()->SetRotation(Math::Euler(-90, 0, 0));
    r->Launch(nullptr);
    ASSERT_TRUE(r->trail);
    // 88 frames are 2.93 real seconds and 92 are 3.07, while the game clock runs at half that.
    Frames(88);
    EXPECT_TRUE(r->gameObject()->activeSelf());
    EXPECT_EQ(r->trail->transform()->position(), r->transform()->position());
    Frames(4);
    EXPECT_FALSE(r->gameObject()->activeSelf());
}

TEST_F(ProjectileTest, HomingRocketTurnsHalfwayEachFrameAndFliesStraightOnceTheTargetIsGone) {
    EntityCondition* target = MakeTarget(Vec3(30, 0, 0), 1000, Vec3(1));
    Rocket* r = Spawn("RocketTracking", Vec3(0))->GetComponent<Rocket>();
    r->Launch(Record(target));
    const Quat start = r->transform()->rotation();
    Frames(1);
    const float turned = Math::Angle(start, r->transform()->rotation());
    EXPECT_NEAR(turned, 45.f, 3.f); // half of the 90 degrees to the target
    // The target is only switched off here, not destroyed, and that must already end the homing.
    target->gameObject()->SetActive(false);
    const Quat before = r->transform()->rotation();
    Frames(5);
    EXPECT_NEAR(Math::Angle(before, r->transform()->rotation()), 0.f, 1e-3f);
}

} // namespace
} // namespace ih::test
