#include "HelicopterWorld.h"

#include "engine/core/Time.h"

#include <cmath>

namespace ih::test {
namespace {

constexpr float kTol = 1e-3f;

/// Signed angle in (−180, 180] for an angle given in [0, 360).
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

using HelicopterArming = HelicopterWorld;

// Placed behind the player at his x and y, the fire point of the drawn type mounted as the third
// child with guns on every location it offers, aimed at the player's truck.
TEST_F(HelicopterArming, PlacesItselfBehindThePlayerWithADrawnFirePointAimedAtHim) {
    player->transform()->SetPosition(Vec3(3, 1.5f, 1000));
    const size_t restingGuns = RestingGuns();
    Helicopter* heli = Arm(Data(Vec3(0, 12, 25), 50));
    ASSERT_TRUE(heli && heli->armed());
    EXPECT_TRUE(heli->isActive());
    EXPECT_NEAR(glm::length(heli->transform()->position() - Vec3(3, 1.5f, 950)), 0, kTol);

    FirePoint* fp = heli->firePoint.Get();
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(heli->transform()->childCount(), 3);
    EXPECT_EQ(heli->transform()->GetChild(2)->gameObject(), fp->gameObject());
    EXPECT_EQ(fp->gameObject()->name(), EnumToName(heli->helicopterData->firePointType));
    EXPECT_NEAR(glm::length(fp->transform()->localPosition()), 0, kTol);
    // Every configuration got a gun (never None), so every location the fire point has holds one,
    // in the group its configuration names.
    size_t mounted = 0, first = 0;
    for (const GunConfiguration& c : heli->helicopterData->firePointData->gunsConfigurations) {
        EXPECT_NE(c.gunType, GameEnums::Gun::None);
        if (!fp->FindGunPoint(EnumToName(c.locationPath))) continue;
        mounted++;
        first += c.trackingGroup == GameEnums::TrackingGroup::FirstTrackingGroup;
    }
    EXPECT_GT(first, 0u);
    EXPECT_EQ(fp->FirstTrackingGroupGuns.size(), first);
    EXPECT_EQ(fp->FirstTrackingGroupGuns.size() + fp->SecondTrackingGroupGuns.size(), mounted);
    EXPECT_EQ(restingGuns - RestingGuns(), mounted);
    for (Gun* gun : fp->FirstTrackingGroupGuns)
        EXPECT_EQ(gun->targetData(), heli->targetData());

    ASSERT_NE(heli->targetData(), nullptr);
    EXPECT_EQ(heli->targetData()->target_rigidbody.Get(), player);
    EXPECT_EQ(heli->targetData()->target_condition.Get(), playerCondition);
    // Level 0 at Low complexity: the enemy trucks' range.
    EntityCondition* own = heli->condition.Get();
    ASSERT_NE(own, nullptr);
    EXPECT_GE(own->maxCondition(), 1000);
    EXPECT_LT(own->maxCondition(), 2500);
    EXPECT_EQ(own->currentCondition(), own->maxCondition());
    EXPECT_EQ(Errors(), 0u);
}

// The draws land on the helicopter's own copy: the authored asset and its fire-point data keep
// what the designer wrote, arming after arming.
TEST_F(HelicopterArming, DrawsNeverReachTheAuthoredData) {
    auto authored = AssetDatabase::Load<HelicopterData>("HelicopterData");
    const auto authoredConfigs = authored->firePointData->gunsConfigurations;
    const auto authoredType = authored->firePointType;
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    for (int i = 0; i < 5; ++i) {
        heli->ReturnObjectsToPool();
        heli = Arm();
        ASSERT_TRUE(heli);
    }
    EXPECT_NE(heli->helicopterData, authored);
    EXPECT_NE(heli->helicopterData->firePointData, authored->firePointData);
    EXPECT_EQ(authored->firePointData->gunsConfigurations, authoredConfigs);
    EXPECT_EQ(authored->firePointType, authoredType);
}

// Without a player truck there is nobody to chase: it goes straight back to its pool with one
// error line, instead of hovering and holding up every later road event.
TEST_F(HelicopterArming, WithoutAPlayerTruckItGoesBackAtOnce) {
    GameObject::Destroy(PlayerHandler::PlayerInstance->gameObject());
    Frames(1);
    const size_t firePoints = RestingFirePoints();
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    EXPECT_FALSE(heli->isActive());
    EXPECT_FALSE(heli->armed());
    EXPECT_EQ(RestingFirePoints(), firePoints);
    EXPECT_EQ(Resting(*holder->EventPooler, "Helicopter"), 1u);
    EXPECT_EQ(Errors(), 1u);
}

// Armed after the player's truck was destroyed (the chase ending): it goes back quietly.
TEST_F(HelicopterArming, AfterThePlayerTruckIsDestroyedItGoesBackQuietly) {
    Frames(1); // past the player's switch-on invincibility
    playerCondition->AddDamage(2e6f);
    ASSERT_FALSE(player->gameObject()->activeInHierarchy());
    const size_t listeners = playerCondition->OnZeroCondition.count();
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    EXPECT_FALSE(heli->isActive());
    EXPECT_FALSE(heli->armed());
    EXPECT_EQ(playerCondition->OnZeroCondition.count(), listeners);
    EXPECT_EQ(Resting(*holder->EventPooler, "Helicopter"), 1u);
    EXPECT_EQ(Errors(), 0u);
}

using HelicopterFlight = HelicopterWorld;

struct FollowCase {
    Vec3 offsetFromTarget;
    Vec3 target;
    Vec3 expected;
};

// A still target: the helicopter settles at the target's x, the flying height as world y (the
// target's own height does not count), the distance behind it; the offset's x is not used.
TEST_F(HelicopterFlight, ConvergesOnTheFollowPosition) {
    const FollowCase cases[] = {
        {{7, 20, 30}, {2, 0, 500}, {2, 20, 470}},
        {{0, 12, 25}, {-3, 1.5f, 100}, {-3, 12, 75}},
        {{0, 14, -10}, {1, 1, 300}, {1, 14, 310}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.target.z);
        player->transform()->SetPosition(c.target);
        Helicopter* heli = Arm(Data(c.offsetFromTarget));
        ASSERT_TRUE(heli);
        Seconds(12);
        EXPECT_NEAR(glm::length(heli->transform()->position() - c.expected), 0, 0.01f);
        heli->ReturnObjectsToPool();
    }
}

struct LeadCase {
    float lead;   // followLeadSeconds
    float speed;  // of the target along z, m/s
    float behind; // where the helicopter settles behind the target, metres
};

// A target driving steadily: the plain follow position trails it by its speed × 1 s on top of the
// distance; led by the target's velocity for 1 s the helicopter holds the authored distance. (Each
// frame's blend comes after the target's move and closes 1/30 of the gap, so it settles v/30 m
// nearer than that.)
TEST_F(HelicopterFlight, LeadingByTheTargetsVelocityHoldsTheDistanceAtSpeed) {
    const LeadCase cases[] = {{0, 20, 6 + 20 - 20.f / 30},
                              {1, 20, 6 - 20.f / 30},
                              {1, 8, 6 - 8.f / 30},
                              {0.5f, 10, 6 + 5 - 10.f / 30}};
    for (const LeadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lead << " s at " << c.speed << " m/s");
        player->transform()->SetPosition(Vec3(1, 1, 100));
        player->SetVelocity(Vec3(0, 0, c.speed));
        auto data = Data(Vec3(0, 14, 6));
        data->followLeadSeconds = c.lead;
        Helicopter* heli = Arm(data);
        ASSERT_TRUE(heli);
        heli->condition->ResetCondition(1e9f); // flying over the target, its own splash is not at issue
        Seconds(15);
        ASSERT_TRUE(heli->isActive());
        const Vec3 target = player->position(), at = heli->transform()->position();
        EXPECT_NEAR(at.x, target.x, 0.01f);
        EXPECT_NEAR(at.y, 14, 0.01f);
        EXPECT_NEAR(target.z - at.z, c.behind, 0.25f); // physics ticks of 1/50 s under frames of 1/30 s
        heli->ReturnObjectsToPool();
    }
}

struct AttitudeCase {
    const char* name;
    Vec3 targetFromHelicopter;
    float targetSpeed; // along z, m/s
    bool fires;
    float pitch, roll; // wanted, degrees
};

// Held where it is, the helicopter turns to face +z, pitched by the look direction less a tenth of
// the lead while attacking, or by 0.4 × the lead while holding fire (the target at 5 m/s or less),
// and rolled by −3 degrees per metre the target is to its right. The guns fire only while attacking.
TEST_F(HelicopterFlight, PitchRollAndFireFollowTheTargetsLeadSideAndSpeed) {
    const float look = std::atan2(20.f, 30.f) * Math::kRad2Deg; // 20 m below, 30 m ahead
    const AttitudeCase cases[] = {
        {"six m/s fires", {0, -20, 30}, 6, true, look - 0.1f * 36, 0},
        {"exactly five holds fire", {0, -20, 30}, 5, false, 0.4f * 35, 0},
        {"standing holds fire", {0, -20, 30}, 0, false, 0.4f * 30, 0},
        {"reversing holds fire", {0, -20, 30}, -8, false, 0.4f * 22, 0},
        {"four metres right rolls -12",
         {4, -20, 30},
         6,
         true,
         std::asin(20.f / std::sqrt(16.f + 400 + 900)) * Math::kRad2Deg - 0.1f * 36,
         -12},
        {"two metres left rolls +6", {-2, -20, 30}, 0, false, 0.4f * 30, 6},
    };
    for (const AttitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Helicopter* heli = Arm();
        ASSERT_TRUE(heli);
        Frames(1); // one frame of 1/30 s: the blend factor of the calls below
        FirePoint* fp = heli->firePoint.Get();
        ASSERT_NE(fp, nullptr);
        CountingGun gun;
        fp->FirstTrackingGroupGuns.push_back(&gun);
        player->transform()->SetPosition(Vec3(0, 1, 500));
        heli->transform()->SetPosition(Vec3(0, 1, 500) - c.targetFromHelicopter);
        player->SetVelocity(Vec3(0, 0, c.targetSpeed));
        // Frames are not run: the blend by the frame time closes on the wanted rotation.
        for (int i = 0; i < 400; ++i)
            heli->UpdateRotation();
        heli->Attack();
        EXPECT_EQ(gun.fires, c.fires ? 1 : 0);
        const Vec3 e = heli->transform()->eulerAngles();
        EXPECT_NEAR(Signed(e.x), c.pitch, 0.05f);
        EXPECT_NEAR(Signed(e.y), 0, 0.05f);
        EXPECT_NEAR(Signed(e.z), c.roll, 0.05f);
        // Banking towards the target: the wing on its side goes down.
        if (c.roll != 0) {
            EXPECT_EQ(heli->transform()->right().y<0, c.targetFromHelicopter.x> 0);
        }
        fp->RemoveGun(&gun);
        heli->ReturnObjectsToPool();
    }
}

// Frame by frame in play: a target driving at 6 m/s is fired at every frame once the helicopter
// looks at it, one at 5 m/s never.
TEST_F(HelicopterFlight, FiresEveryFrameAboveFiveMetresPerSecondOnly) {
    for (float speed : {6.f, 5.f}) {
        SCOPED_TRACE(speed);
        player->transform()->SetPosition(Vec3(0, 1, 200));
        player->SetVelocity(Vec3(0, 0, speed));
        Helicopter* heli = Arm();
        ASSERT_TRUE(heli);
        CountingGun gun;
        heli->firePoint->FirstTrackingGroupGuns.push_back(&gun);
        Frames(30);
        EXPECT_EQ(gun.fires, speed > 5 ? 30 : 0);
        heli->firePoint->RemoveGun(&gun);
        heli->ReturnObjectsToPool();
    }
}

// 25 degrees per frame about each rotor's own axis, also past the half turn where Euler angles
// fold over.
TEST_F(HelicopterFlight, RotorsTurnTwentyFiveDegreesPerFrame) {
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    Transform* main = heli->mainRotor.Get();
    Transform* back = heli->backRotor.Get();
    ASSERT_TRUE(main && back);
    const Quat main0 = main->localRotation(), back0 = back->localRotation();
    for (int n = 1; n <= 12; ++n) {
        Frames(1);
        SCOPED_TRACE(n);
        EXPECT_LT(Math::Angle(main->localRotation(), main0 * Math::Euler(0, -25.f * float(n), 0)), 0.05f);
        EXPECT_LT(Math::Angle(back->localRotation(), back0 * Math::Euler(-25.f * float(n), 0, 0)), 0.05f);
    }
}

using HelicopterReturn = HelicopterWorld;

// The player's truck destroyed: guns back to the gun pool, the fire point to its pool, the
// helicopter switched off and listed once in the event pool; nothing keeps listening.
TEST_F(HelicopterReturn, PlayerDestroyedReturnsEverythingAndLeaves) {
    const size_t guns = RestingGuns(), firePoints = RestingFirePoints();
    const size_t playerListeners = playerCondition->OnZeroCondition.count();
    Frames(1); // past the player's switch-on invincibility
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    EntityCondition* own = heli->condition.Get();
    ASSERT_NE(own, nullptr);
    Frames(5);
    ASSERT_LT(RestingGuns(), guns);
    playerCondition->AddDamage(2e6f);
    EXPECT_FALSE(heli->isActive());
    EXPECT_FALSE(heli->armed());
    EXPECT_EQ(heli->firePoint.Get(), nullptr);
    EXPECT_EQ(heli->transform()->childCount(), 2);
    EXPECT_EQ(RestingGuns(), guns);
    EXPECT_EQ(RestingFirePoints(), firePoints);
    EXPECT_EQ(Resting(*holder->EventPooler, "Helicopter"), 1u);
    EXPECT_EQ(playerCondition->OnZeroCondition.count(), playerListeners);
    EXPECT_EQ(own->OnZeroCondition.count(), 0u);
    Frames(3);
    EXPECT_EQ(Errors(), 0u);
}

// Its own condition runs out: the same return, once, even when the player's condition runs out in
// the same frame and the condition's death sequence switches the object off once more.
TEST_F(HelicopterReturn, OwnConditionZeroReturnsOnceEvenIfThePlayerDiesToo) {
    const size_t guns = RestingGuns(), firePoints = RestingFirePoints();
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    EntityCondition* own = heli->condition.Get();
    Seconds(own->onEnableInvincibleTime + 0.5); // past its switch-on invincibility
    own->AddDamage(1e7f);
    EXPECT_FALSE(heli->isActive());
    playerCondition->AddDamage(2e6f);
    heli->ReturnObjectsToPool();
    EXPECT_EQ(RestingGuns(), guns);
    EXPECT_EQ(RestingFirePoints(), firePoints);
    EXPECT_EQ(Resting(*holder->EventPooler, "Helicopter"), 1u);
    Frames(3);
    EXPECT_EQ(Errors(), 0u);
}

// Armed again after a return, and armed again while still out: each time a fresh fire point, one
// subscription to each condition, and the earlier fire point and guns back in their pools.
TEST_F(HelicopterReturn, RearmingHoldsOneSubscriptionAndOneFirePoint) {
    const size_t guns = RestingGuns(), firePoints = RestingFirePoints();
    const size_t playerListeners = playerCondition->OnZeroCondition.count();
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli);
    heli->ReturnObjectsToPool();
    heli = Arm();
    ASSERT_TRUE(heli);
    const std::shared_ptr<TargetData> record = heli->targetData();
    heli->AwakeEvent(player->position()); // the generator arming it while it is still out
    EXPECT_EQ(heli->targetData(), record);
    EXPECT_EQ(playerCondition->OnZeroCondition.count(), playerListeners + 1);
    EXPECT_EQ(heli->condition->OnZeroCondition.count(), 1u);
    EXPECT_EQ(heli->transform()->childCount(), 3);
    EXPECT_EQ(RestingFirePoints(), firePoints - 1);
    ASSERT_NE(heli->firePoint.Get(), nullptr);
    EXPECT_EQ(heli->transform()->GetChild(2)->gameObject(), heli->firePoint->gameObject());
    heli->ReturnObjectsToPool();
    EXPECT_EQ(RestingGuns(), guns);
    EXPECT_EQ(RestingFirePoints(), firePoints);
    EXPECT_EQ(playerCondition->OnZeroCondition.count(), playerListeners);
    EXPECT_EQ(Resting(*holder->EventPooler, "Helicopter"), 1u);
}

} // namespace
} // namespace ih::test
