/*
 * The tests check when a gun may fire, where it aims and what leaves its barrels. Fire is called
 * by hand, usually once a frame, and depends on the gun data, the target record, the battle type,
 * the visibility found by the last aim and fireTimer, the game time of the next volley. Shots are
 * counted in the shared RunStatistics, one per projectile rather than per volley, so many tests
 * compare against a count taken earlier. Projectiles come from the pools woken in SetUp, and the
 * newest ones are at the back of their queue. Setting fireTimer to zero removes the pause, leaving
 * only the other conditions to hold fire.
 */
#include "WeaponWorld.h"

#include "game/data/DataReturnerBase.h"
#include "game/data/GunAnglesData.h"
#include "game/weapons/GunCommon.h"
#include "game/weapons/HookGun.h"
#include "game/weapons/Rocket.h"
#include "game/weapons/RocketGun.h"
#include "game/weapons/TurretGun.h"

#include <cmath>
#include <vector>

namespace ih::test {
namespace {

class GunTest : public WeaponWorld {
protected:
    // The base set-up has to run first, since the pools are woken inside the world it prepares.
    void SetUp() override {
        WeaponWorld::SetUp();
        holder = WakePools();
    }
    /// A turret at the origin facing +z: HeadHolder and Head at the root, barrels 1 m ahead and
    /// 0.2 m apart, each with a muzzle flash.
    TurretGun* MakeTurret(int barrels = 1, GameEnums::BattleType type = GameEnums::BattleType::Tracking) {
        GameObject* root = GameObject::Create("Turret");
        // The turret stays off until its head, barrels and effects are wired, so nothing switches
        // on with null parts.
        root->SetActive(false);
        GameObject* hh = Child(root, "HeadHolder", Vec3(0));
        GameObject* head = Child(hh, "Head", Vec3(0));
        auto* gun = root->AddComponent<TurretGun>();
        gun->headHolder = hh;
        gun->head = head;
        for (int i = 0; i < barrels; ++i) {
            // The barrels are spread evenly around the middle: a single one sits at x = 0, two sit
            // at -0.1 and +0.1.
            GameObject* b = Child(head, "Barrel", Vec3(0.2f * float(i) - 0.1f * float(barrels - 1), 0, 1));
            GameObject* flash = Child(b, "Flash", Vec3(0));
            flash->AddComponent<ParticleSystem>()->settings.playOnAwake = false;
            gun->gunsBarrels.push_back(b);
            gun->fireEffect.push_back(flash->AddComponent<CachedParticles>());
        }
        root->SetActive(true);
        gun->SetBattleType(type);
        gun->SetGunData(Tuning());
        return gun;
    }
    static GameObject* Child(GameObject* parent, const char* name, const Vec3& local) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the local values instead of the world pose, so the offset set next
        // is relative to the parent even if that is turned.
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(local);
        return go;
    }
    /// A target whose aim point (one unit below it) lies `elevation` degrees above the turret's
    /// forward, 10 m away.
    EntityCondition* TargetAt(float elevation, float yaw = 0) {
        const float e = elevation * Math::kDeg2Rad, y = yaw * Math::kDeg2Rad;
        // The extra unit of height cancels the lower aim point. At elevation 0 the target stands
        // at y = 1 and is aimed at y = 0, level with the turret.
        return MakeTarget(
            Vec3(10 * std::cos(e) * std::sin(y), 10 * std::sin(e) + 1, 10 * std::cos(e) * std::cos(y)), 1000,
            Vec3(0.5f));
    }
    ObjectPoolersHolder* holder = nullptr;
};

// The pause is 0.5 - 0.1 = 0.4 s plus a random 10 to 50 ms, which gives the bounds 0.41 and 0.45.
// Fifty volleys sample the random part.
TEST_F(GunTest, NextVolleyWaitsRateMinusImprovementPlusUpToFiftyMilliseconds) {
    // Starting well after time zero shows that the timer is an absolute time: a bare pause of 0.4
    // would fail the comparison with now.
    Frames(300); // game time 10 s
    TurretGun* gun = MakeTurret();
    gun->rateOfFireImprove = 0.1f;
    gun->SetTargetData(Record(TargetAt(0)));
    for (int i = 0; i < 50; ++i) {
        gun->fireTimer = 0;
        const float now = Time::time();
        gun->Fire();
        EXPECT_GE(gun->fireTimer - now, 0.41f - 1e-4f);
        EXPECT_LE(gun->fireTimer - now, 0.45f + 1e-4f);
    }
    // No frame passes inside the loop, so the clock must still be near 10 s and all volleys were
    // measured from the same moment.
    EXPECT_NEAR(Time::time(), 10.f, 0.05f);
}

// Both limits are strict: with 60 and -20, exactly 60 or -20 is refused and a hundredth of a
// degree inside is allowed.
TEST_F(GunTest, ElevationBoundsAreExcluded) {
    GunAnglesData angles; // 60 / -20
    struct Case {
        float elevation;
        bool allowed;
    };
    for (Case k : {Case{60, false}, Case{-20, false}, Case{59.99f, true}, Case{-19.99f, true}, Case{0, true},
                   Case{70, false}, Case{-25, false}})
        EXPECT_EQ(GunCommon::ElevationAllowed(angles, k.elevation), k.allowed) << k.elevation;
}

TEST_F(GunTest, TargetTooHighTurnsNothingAndFiresNothingUntilItComesDown) {
    TurretGun* gun = MakeTurret();
    auto record = Record(TargetAt(70));
    gun->SetTargetData(record);
    gun->Fire(); // first volley leaves: visibility is assumed until the first aim
    const uint64_t shots = RunStatistics::guns.shots;
    // With the pause gone, only the lost visibility can hold the next volleys back.
    gun->fireTimer = 0;
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        gun->Fire();
    }
    EXPECT_FALSE(gun->targetIsVisible);
    EXPECT_NEAR(gun->angleBtwn_targetDirZY_hhFWD, 70.f, 0.1f);
    EXPECT_EQ(RunStatistics::guns.shots, shots);
    // The head must not have turned at all, not even up to its limit of 60 degrees.
    EXPECT_NEAR(Math::Angle(gun->head->transform()->localRotation(), Quat(1, 0, 0, 0)), 0.f, 1e-3f);

    // At 59 degrees the new target is just inside the limit. The gun is never given a new record,
    // so it has to read the rigidbody from the shared one again. The two Fire calls together add
    // exactly one shot.
    EntityCondition* lower = TargetAt(59);
    record->target_rigidbody = lower->GetComponent<Rigidbody>(); // the record changes in place
    gun->Fire();
    Frames(1);
    gun->Fire();
    EXPECT_TRUE(gun->targetIsVisible);
    EXPECT_EQ(RunStatistics::guns.shots, shots + 1);
}

TEST_F(GunTest, HolderLimitBehindTheMountStopsTurningAndFiring) {
    TurretGun* gun = MakeTurret();
    auto angles = std::make_shared<GunAnglesData>();
    angles->HeadHolderMaxAngle = 90;
    gun->SetAnglesData(angles);
    // The target is straight behind, 180 degrees from the front, while the holder may turn only
    // 90.
    gun->SetTargetData(Record(TargetAt(0, 180)));
    for (int i = 0; i < 3; ++i) {
        gun->Fire();
        Frames(1);
    }
    // The count is taken after the first three calls, because a volley may leave before the first
    // aim has found the target out of reach.
    const uint64_t shots = RunStatistics::guns.shots;
    gun->fireTimer = 0;
    gun->Fire();
    EXPECT_EQ(RunStatistics::guns.shots, shots);
    EXPECT_NEAR(Math::Angle(gun->headHolder->transform()->localRotation(), Quat(1, 0, 0, 0)), 0.f, 1e-3f);
}

TEST_F(GunTest, StaticTurretFiresAtItsRateWhateverTheDirection) {
    TurretGun* gun = MakeTurret(1, GameEnums::BattleType::Static);
    // The direction is far outside what a tracking turret could follow, which must not matter to a
    // static one.
    gun->SetTargetData(Record(TargetAt(-60, 150)));
    for (int i = 0; i < 60; ++i) { // 2 s
        gun->Fire();
        Frames(1);
    }
    EXPECT_GE(RunStatistics::guns.shots, 3u);
    // With pauses of at least 0.51 s, a fifth shot could come no earlier than 2.04 s, after the
    // loop has ended.
    EXPECT_LE(RunStatistics::guns.shots, 4u);
    EXPECT_NEAR(Math::Angle(gun->headHolder->transform()->rotation(), Quat(1, 0, 0, 0)), 0.f, 1e-3f);
}

TEST_F(GunTest, TwoBarrelsSendTwoBulletsWithOneRotationAndFlashBoth) {
    TurretGun* gun = MakeTurret(2, GameEnums::BattleType::Static);
    // The turn by 30 degrees separates the barrels' direction from the world's forward, which
    // would otherwise be the same.
    gun->transform()->SetRotation(Math::Euler(0, 30, 0));
    gun->SetTargetData(Record(TargetAt(0)));
    gun->Fire();
    ASSERT_EQ(RunStatistics::guns.shots, 2u);
    const PoolQueue* q = holder->BattleUnitPooler->FindQueue("BulletLowDamage");
    // The bullets were queued in barrel order, so the last but one belongs to barrel 0 and the
    // last to barrel 1.
    GameObject* first = q->At(q->size() - 2);
    GameObject* second = q->At(q->size() - 1);
    ExpectNear(first->transform()->position(), gun->gunsBarrels[0]->transform()->position());
    ExpectNear(second->transform()->position(), gun->gunsBarrels[1]->transform()->position());
    EXPECT_NEAR(Math::Angle(first->transform()->rotation(), second->transform()->rotation()), 0.f, 1e-3f);
    // Along the barrels, not the world's forward.
    EXPECT_NEAR(Math::Angle(first->transform()->rotation(), gun->transform()->rotation()), 0.f, 1e-2f);
    for (auto& effect : gun->fireEffect)
        EXPECT_TRUE(effect->particles[0]->isPlaying());
}

TEST_F(GunTest, MissingGunDataSaysSoOnceAndNeverFires) {
    Data::SetDataReturnersHolder(nullptr);
    GameObject* go = GameObject::Create("Returners");
    // The holder is off until its empty returner is assigned, so it never becomes active without
    // one. Any lookup of a code must then fail.
    go->SetActive(false);
    auto* returners = go->AddComponent<DataReturnersHolder>();
    returners->TurretGunDataReturner = std::make_shared<DataReturnerBase>();
    returners->TurretGunDataReturner->SetName("EmptyReturner");
    go->SetActive(true);
    TurretGun* gun = MakeTurret();
    Debug::ClearCapture();
    // The failed lookup also replaces the tuning that MakeTurret had given the gun, leaving it
    // with no data at all.
    gun->SetGunData(GameEnums::GunDataType::HrHdHs);
    EXPECT_FALSE(gun->gunData());
    gun->SetTargetData(Record(TargetAt(0)));
    for (int i = 0; i < 10; ++i) {
        gun->Fire();
        Frames(1);
    }
    EXPECT_EQ(RunStatistics::guns.shots, 0u);
    // Ten calls to Fire add no further message. The one that is logged has to name the code that
    // was not found.
    ASSERT_EQ(Debug::captured().size(), 1u);
    EXPECT_NE(Debug::captured()[0].text.find("HrHdHs"), std::string::npos);
}

TEST_F(GunTest, NoTargetSaysSoOnceAndHoldsFire) {
    TurretGun* gun = MakeTurret();
    Debug::ClearCapture();
    for (int i = 0; i < 10; ++i) {
        gun->Fire();
        Frames(1);
    }
    EXPECT_EQ(RunStatistics::guns.shots, 0u);
    ASSERT_EQ(Debug::captured().size(), 1u);
    EXPECT_EQ(Debug::captured()[0].level, LogLevel::Warning);
    gun->SetTargetData(Record(TargetAt(0)));
    // The calls without a target must not have started a pause, so the first one with a target
    // fires at once.
    gun->Fire();
    EXPECT_EQ(RunStatistics::guns.shots, 1u);
}

TEST_F(GunTest, AStaticGunFiresAlongItsMountingWithoutATarget) {
    TurretGun* gun = MakeTurret();
    gun->SetBattleType(GameEnums::BattleType::Static);
    Debug::ClearCapture();
    gun->Fire();
    EXPECT_EQ(RunStatistics::guns.shots, 1u);
    EXPECT_TRUE(Debug::captured().empty()) << "a static gun needs no target to be told about";
}

// A gun that lost sight of its target on one owner comes back out of the guns pool and is mounted
// again the way a fire point mounts it (battle type, then angle limits), without a new record.
TEST_F(GunTest, RemountedGunThatLostItsTargetFiresAgain) {
    // Both battle types must clear the lost sight, since a mounted gun can get either. The record
    // stays the same and only its rigidbody changes.
    for (GameEnums::BattleType remountAs : {GameEnums::BattleType::Static, GameEnums::BattleType::Tracking}) {
        RunStatistics::guns.shots = 0;
        TurretGun* gun = MakeTurret();
        auto record = Record(TargetAt(70));
        gun->SetTargetData(record);
        for (int i = 0; i < 3; ++i) {
            gun->Fire();
            Frames(1);
        }
        ASSERT_FALSE(gun->targetIsVisible);
        record->target_rigidbody = TargetAt(0)->GetComponent<Rigidbody>();
        gun->SetBattleType(remountAs);
        gun->SetAnglesData(nullptr);
        gun->fireTimer = 0;
        const uint64_t before = RunStatistics::guns.shots;
        gun->Fire();
        // The very first call has to fire, before a new aim could have restored the visibility.
        EXPECT_EQ(RunStatistics::guns.shots, before + 1)
            << "first Fire after a remount as " << int(remountAs);
        // Only the static case goes on to check that the firing continues at its normal rate.
        if (remountAs != GameEnums::BattleType::Static) continue;
        for (int i = 0; i < 60; ++i) { // 2 s at a pause of about 0.5 s
            Frames(1);
            gun->Fire();
        }
        // Counting whole frames, a pause lasts at most about 0.57 s, so three more volleys fit
        // into the 2 s after the first.
        EXPECT_GE(RunStatistics::guns.shots, before + 4);
    }
}

TEST_F(GunTest, StaticGunFiresEvenAfterItsLastAimHidTheTarget) {
    TurretGun* gun = MakeTurret();
    gun->SetTargetData(Record(TargetAt(70)));
    for (int i = 0; i < 3; ++i) {
        gun->Fire();
        Frames(1);
    }
    ASSERT_FALSE(gun->targetIsVisible);
    // Visibility is still false from the last aim, so this shows that a static gun does not wait
    // for it.
    gun->SetBattleType(GameEnums::BattleType::Static); // no remount: the battle type alone changes
    gun->fireTimer = 0;
    const uint64_t before = RunStatistics::guns.shots;
    gun->Fire();
    EXPECT_EQ(RunStatistics::guns.shots, before + 1);
}

TEST_F(GunTest, RealGunDataComesFromTheReturnerByCodeName) {
    WakeReturners();
    TurretGun* gun = MakeTurret();
    gun->SetGunData(GameEnums::GunDataType::MrHdLs);
    ASSERT_TRUE(gun->gunData());
    EXPECT_EQ(gun->gunData()->battleUnit, "BulletHighDamage");
    TurretGun* other = MakeTurret();
    other->SetGunData(GameEnums::GunDataType::MrHdLs);
    // The pointers are equal, so a change made to this data through one gun would show in the
    // other.
    EXPECT_EQ(other->gunData(), gun->gunData()); // one shared run-time copy
}

TEST_F(GunTest, StaticRocketLauncherLeadsItsTargetAndHomingOneDoesNot) {
    EntityCondition* target = MakeTarget(Vec3(0, 5, 20), 1000, Vec3(1));
    target->GetComponent<Rigidbody>()->SetVelocity(Vec3(4, 0, 0));
    for (const char* unit : {"RocketStatic", "RocketTracking"}) {
        GameObject* root = GameObject::Create("Launcher");
        root->SetActive(false);
        GameObject* hh = Child(root, "HeadHolder", Vec3(0));
        GameObject* head = Child(hh, "Head", Vec3(0));
        auto* gun = root->AddComponent<RocketGun>();
        gun->headHolder = hh;
        gun->head = head;
        root->SetActive(true);
        gun->SetGunData(Tuning(1, unit));
        gun->SetTargetData(Record(target));
        const Vec3 p = target->transform()->position();
        // The static rocket flies to where the target will be: (0, 5, 20) plus a quarter of its
        // velocity and half a unit of height gives (1, 5.5, 20). The homing one corrects its
        // course in flight and aims at the plain position. The battle unit's name is what differs
        // between the two launchers.
        const Vec3 expected =
            std::string(unit) == "RocketStatic" ? p + 0.25f * Vec3(4, 0, 0) + Vec3(0, 0.5f, 0) : p;
        ExpectNear(gun->AimPoint(), expected);
    }
}

TEST_F(GunTest, LauncherSendsOneLaunchedRocketPerTubeAndWaitsExactlyItsRate) {
    WakeReturners();
    GameObject* go = holder->GunsPooler->PermanentSpawn("RocketLauncher2");
    auto* gun = go->GetComponent<RocketGun>();
    gun->SetGunData(Tuning(2.f, "RocketTracking"));
    gun->SetTargetData(Record(TargetAt(0)));
    gun->fireTimer = 0;
    const float now = Time::time();
    gun->Fire();
    // Unlike the turret's, this pause has no random part, so the timer is compared as an exact
    // sum.
    EXPECT_FLOAT_EQ(gun->fireTimer, now + 2.f);
    // This launcher has four tubes, and one call to Fire empties them all.
    ASSERT_EQ(RunStatistics::guns.shots, 4u);
    const PoolQueue* q = holder->BattleUnitPooler->FindQueue("RocketTracking");
    for (size_t i = 0; i < 4; ++i) {
        Rocket* r = q->At(q->size() - 1 - i)->GetComponent<Rocket>();
        EXPECT_TRUE(r->isLaunched);
        EXPECT_EQ(r->targetData, gun->targetData());
        EXPECT_TRUE(r->trail);
    }
    // No frame has passed, so the timer is still 2 s ahead and the second call must add nothing.
    gun->Fire();
    EXPECT_EQ(RunStatistics::guns.shots, 4u);
}

TEST_F(GunTest, HookGunFiresStraightFromItsBarrelsWithoutLooking) {
    GameObject* root = GameObject::Create("Hooker");
    root->SetActive(false);
    GameObject* barrel = Child(root, "Barrel", Vec3(0, 0.5f, 1));
    auto* gun = root->AddComponent<HookGun>();
    gun->gunsBarrels.push_back(barrel);
    root->SetActive(true);
    root->transform()->SetRotation(Math::Euler(0, -40, 0));
    gun->SetGunData(Tuning(0.5f, "Hook"));
    // The target is behind the gun and 80 degrees up, so a gun that looked or turned could not
    // fire straight here.
    gun->SetTargetData(Record(TargetAt(80, 180))); // no visibility test: it fires anyway
    gun->Fire();
    ASSERT_EQ(RunStatistics::guns.shots, 1u);
    const PoolQueue* q = holder->BattleUnitPooler->FindQueue("Hook");
    GameObject* hook = q->At(q->size() - 1);
    // The barrel's world position already includes the root's turn by -40 degrees, so this also
    // checks that the hook starts from the turned barrel.
    ExpectNear(hook->transform()->position(), barrel->transform()->position());
    EXPECT_NEAR(Math::Angle(hook->transform()->rotation(), root->transform()->rotation()), 0.f, 1e-2f);
    Frames(10);
    ExpectNear(hook->transform()->position(), barrel->transform()->position()); // hooks stay put
    EXPECT_NEAR(Math::Angle(root->transform()->rotation(), Math::Euler(0, -40, 0)), 0.f, 1e-3f);
}

} // namespace
} // namespace ih::test
