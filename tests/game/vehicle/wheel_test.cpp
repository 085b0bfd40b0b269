/*
 * Ticks a single RaycastWheel by hand and compares the forces it puts on the body with numbers
 * worked out on paper. The fixture builds a ground box, a body without gravity and a wheel
 * parented to it; each test then chooses a height, velocity or wheel setting. Step calls the
 * wheel's fixed update directly and no engine frame runs in between, so the body stays where it
 * was put and keeps its velocity. Inputs must therefore be set before Step, and the wheel's
 * per-tick values read after it.
 */
#include "WheelWorld.h"

#include "game/framework/MonoCached.h"

#include <algorithm>

namespace ih::test {
namespace {

/// One wheel under a weightless body, above ground whose top is at y = 0. The ray is 0.5 m
/// long (radius 0.25 + travel 0.25), so the mount height decides the compression exactly.
class WheelTest : public WheelWorld {
protected:
    void SetUp() override {
        WheelWorld::SetUp();
        ground = GameObject::Create("Ground");
        ground->SetLayer(Layer("Ground"));
        ground->transform()->SetPosition(Vec3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(100, 1, 100));
        truck = GameObject::Create("Truck");
        body = truck->AddComponent<Rigidbody>();
        body->SetMass(1000);
        body->SetUseGravity(false);
        GameObject* w = GameObject::Create("Wheel");
        // The wheel has no offset from the truck, so the truck's height is also the mount height.
        w->transform()->SetParent(truck->transform(), false);
        wheel = w->AddComponent<RaycastWheel>();
        wheel->interactibleWith.value = LayerMask::GetMask({"Ground"});
        wheel->wheelRadius = 0.25f;
        wheel->suspensionRange = 0.25f;
        wheel->suspensionForce = 10000;
        wheel->suspensionDamp = 500;
        wheel->sidewaysFriction = 800;
        wheel->sidewaysDamp = 200;
        wheel->forwardFriction = 100;
        wheel->parentRigidbody = body;
        // Default pose: compression 1 - 0.25 / 0.5 = 0.5.
        SetMountHeight(0.25f);
    }
    void SetMountHeight(float y) { truck->transform()->SetPosition(Vec3(0, y, 0)); }
    /// One wheel tick and the force it left on the body.
    Vec3 Step() {
        // Pending force adds up over the calls, so the difference isolates this tick.
        Vec3 before = body->pendingForce();
        wheel->CustomFixedUpdate();
        return body->pendingForce() - before;
    }

    GameObject* ground = nullptr;
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    RaycastWheel* wheel = nullptr;
};

TEST_F(WheelTest, CompressionRunsFromTheEndOfTheRayToTheMountPoint) {
    // At factor 1 friction follows compression fully; at 0 it would not change with height.
    wheel->compressionFrictionFactor = 1;
    body->SetVelocity(Vec3(1, 0, 0)); // sliding sideways, so friction would show
    struct Case {
        // Compression is 1 - height / 0.5, so 0.375 gives 0.25. At 0.5 the ray just touches:
        // grounded, yet without spring force.
        float mountHeight, compression;
    } cases[] = {{0.5f, 0}, {0.375f, 0.25f}, {0.25f, 0.5f}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mountHeight);
        SetMountHeight(c.mountHeight);
        Vec3 f = Step();
        ASSERT_TRUE(wheel->IsGrounded());
        EXPECT_EQ(wheel->Hit().collider, ground->GetComponent<Collider>());
        EXPECT_NEAR(wheel->compressionAtTick(), c.compression, 1e-5f);
        ExpectNear(wheel->suspensionForceAtTick(), Vec3(0, c.compression * 10000, 0), 1e-2f);
        EXPECT_NEAR(wheel->sideFrictionAtTick(), 800 * c.compression, 1e-3f);
        EXPECT_NEAR(wheel->forwardFrictionAtTick(), 100 * c.compression, 1e-3f);
        // Lateral: friction scaled by compression, damping not.
        EXPECT_NEAR(f.x, -(800 * c.compression + 200), 0.05f);
        // The velocity is horizontal, so suspensionDamp adds nothing here: compression 0.25 gives
        // 2500.
        EXPECT_NEAR(f.y, 10000 * c.compression, 0.05f);
    }
    // The last case left the wheel grounded, so this also shows that a miss clears that state.
    SetMountHeight(0.501f);
    EXPECT_EQ(Step(), Vec3(0)) << "ground just beyond the ray";
    EXPECT_FALSE(wheel->IsGrounded());
}

TEST_F(WheelTest, TheFrictionFactorIsClampedToZeroOne) {
    SetMountHeight(0.25f); // compression 0.5
    struct Case {
        // The share is 1 - k * (1 - compression), with k the clamped factor: 0.5 gives 1 - 0.5 *
        // 0.5 = 0.75. Unclamped, -1 would give 1.5 and 2 would give 0.
        float factor, share;
    } cases[] = {{-1, 1}, {0, 1}, {0.5f, 0.75f}, {1, 0.5f}, {2, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        wheel->compressionFrictionFactor = c.factor;
        Step();
        EXPECT_NEAR(wheel->forwardFrictionAtTick(), 100 * c.share, 1e-3f);
        EXPECT_NEAR(wheel->sideFrictionAtTick(), 800 * c.share, 1e-3f);
    }
}

TEST_F(WheelTest, ARayThatMeetsTheOwnTruckLeavesTheWheelInTheAir) {
    SetMountHeight(0.25f);
    // A part of the truck itself hangs under the wheel, on a layer the ray takes.
    GameObject* skid = GameObject::Create("Skid");
    skid->transform()->SetParent(truck->transform(), false);
    // The top of the skid lies at 0.25 - 0.1 + 0.025 = 0.175, so the ray meets it before the
    // ground.
    skid->transform()->SetLocalPosition(Vec3(0, -0.1f, 0));
    skid->SetLayer(Layer("Ground"));
    skid->AddComponent<BoxCollider>()->SetSize(Vec3(0.5f, 0.05f, 0.5f));
    // The ray does not go on to the ground behind the skid: the hit is recorded but carries no
    // load.
    EXPECT_EQ(Step(), Vec3(0));
    EXPECT_FALSE(wheel->IsGrounded());
    EXPECT_EQ(wheel->Hit().collider, skid->GetComponent<Collider>());
    // The same part on another object is ground like any other.
    skid->transform()->SetParent(nullptr, true);
    // The skid kept its world position, so only its parent differs from the step before.
    Vec3 f = Step();
    EXPECT_TRUE(wheel->IsGrounded());
    EXPECT_GT(f.y, 0.f);
}

TEST_F(WheelTest, RollingStraightAheadFeelsNoLongitudinalFrictionRollingBackIsPushedBack) {
    SetMountHeight(0.25f);
    body->SetVelocity(Vec3(0, 0, 5));
    Vec3 ahead = Step();
    EXPECT_NEAR(ahead.z, 0.f, 1e-3f);
    EXPECT_NEAR(wheel->speedAtTick(), 5.f, 1e-5f);
    body->SetVelocity(Vec3(0, 0, -5));
    Vec3 back = Step();
    // The longitudinal term is speed along the wheel minus total speed: 5 - 5 = 0 ahead, but -5 -
    // 5 = -10 in reverse, times 100 is -1000.
    EXPECT_NEAR(back.z, -2 * 5 * 100.f, 1e-2f) << "2 x speed x forward friction, backwards";
    // The drive force adds along the wheel's forward direction, steered.
    body->SetVelocity(Vec3(0));
    // With the body at rest the friction terms vanish, leaving only the drive force in the
    // horizontal plane.
    wheel->motorTorque = 300;
    wheel->steerAngle = 90;
    Vec3 drive = Step();
    EXPECT_NEAR(drive.x, 300.f, 1e-2f) << "a positive angle steers to the right";
    EXPECT_NEAR(drive.z, 0.f, 1e-2f);
}

TEST_F(WheelTest, TheVisibleWheelHangsAtFullTravelInTheAirAndOneRadiusAboveTheGround) {
    GameObject* visual = GameObject::Create("Visual");
    wheel->steerAngle = 12;
    SetMountHeight(3);
    Step();
    ASSERT_FALSE(wheel->IsGrounded());
    wheel->VisualWheelSync(visual->transform());
    // In the air the centre hangs suspensionRange below the mount point: 3 - 0.25 = 2.75.
    ExpectNear(visual->transform()->position(), Vec3(0, 3 - 0.25f, 0), 1e-5f);
    ExpectNear(visual->transform()->localEulerAngles(), Vec3(0, 12, 0), 1e-3f);
    // Within the 0.5 ray, but above the 0.25 radius, so the spring is only partly compressed.
    SetMountHeight(0.4f);
    Step();
    ASSERT_TRUE(wheel->IsGrounded());
    wheel->VisualWheelSync(visual->transform());
    ExpectNear(visual->transform()->position(), Vec3(0, 0.25f, 0),
               1e-4f); // centre one radius above the contact
}

TEST_F(WheelTest, AnEnabledWheelTakesPartInBothDispatchLists) {
    auto has = [&](std::vector<MonoCached*>& list) {
        // Exactly one entry: a duplicate, which would tick the wheel twice, fails as well as a
        // missing one.
        return std::count(list.begin(), list.end(), wheel) == 1;
    };
    EXPECT_TRUE(has(MonoCached::customUpdates()));
    EXPECT_TRUE(has(MonoCached::customFixedUpdates()));
    wheel->SetEnabled(false);
    EXPECT_FALSE(has(MonoCached::customUpdates()) || has(MonoCached::customFixedUpdates()));
    wheel->parentRigidbody = nullptr;
    wheel->SetEnabled(true);
    // The ground is still within reach at the default height, so the zero comes from the missing
    // body. Step reads the fixture's own body pointer, which stays valid.
    EXPECT_EQ(Step(), Vec3(0)) << "inert without a body";
}

} // namespace
} // namespace ih::test
