/*
 * These tests drive `Rigidbody` through a stepped physics world and check the state it reports
 * afterwards. Each follows the same path: set up bodies through the fixture's helpers or by hand,
 * change them through the body or its transform, usually run ticks of 0.02 s, then compare with
 * values worked out by hand. Where gravity would blur the arithmetic it is set to zero first. Some
 * checks sit deliberately between a change and the next tick, because they ask whether the change
 * is visible at once.
 */
#include "PhysicsWorldTest.h"

#include <cmath>

namespace ih::test {
namespace {

using RigidbodyTest = PhysicsWorldTest;

// The expected speeds are 0.1, 0.2, 5 and 10 m/s. Force and Acceleration are spread over the tick,
// so they scale with 0.02; Force and Impulse are divided by the 2 kg mass.
TEST_F(RigidbodyTest, ForceModesChangeTheVelocityAsDocumented) {
    Physics::SetGravity(Vec3(0));
    struct Case {
        ForceMode mode;
        float expected; // m/s after one 0.02 s tick, 10 units on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        Rigidbody* body = BodySphere("ball", Vec3(0), 0.5f, 2);
        body->AddForce(Vec3(10, 0, 0), c.mode);
        EXPECT_EQ(body->velocity(), Vec3(0)) << "forces act in the next step";
        Ticks(1);
        ExpectNear(body->velocity(), Vec3(c.expected, 0, 0), 1e-5f);
        Ticks(1);
        ExpectNear(body->velocity(), Vec3(c.expected, 0, 0), 1e-5f); // and only once
        // The next case puts its ball at the same spot, so this one has to be gone before then or
        // the two would overlap and push each other.
        GameObject::DestroyImmediate(body->gameObject());
    }
}

TEST_F(RigidbodyTest, ForceOffTheCentreTurnsTheBodyAndPointVelocityFollows) {
    Physics::SetGravity(Vec3(0));
    Rigidbody* body = BodySphere("ball", Vec3(0), 0.5f, 1);
    // The arm is (0, 1, 0) and the impulse (1, 0, 0), so the angular impulse is their cross
    // product, (0, 0, -1). A solid 1 kg sphere of radius 0.5 has inertia 0.4 x 1 x 0.25 = 0.1,
    // which would give about -10 rad/s, well past the loose bound of -1 below.
    body->AddForceAtPosition(Vec3(1, 0, 0), Vec3(0, 1, 0), ForceMode::Impulse);
    Ticks(1);
    Vec3 v = body->velocity(), w = body->angularVelocity();
    EXPECT_NEAR(v.x, 1.f, 1e-4f);
    EXPECT_LT(w.z, -1.f) << "a push along +x above the centre spins about -z";
    Vec3 top = body->worldCenterOfMass() + Vec3(0, 0.5f, 0);
    ExpectNear(body->GetPointVelocity(top), v + glm::cross(w, Vec3(0, 0.5f, 0)), 1e-5f);
    // With w.z negative, w x (0, 0.5, 0) points along +x, so spin adds to the speed at the top and
    // takes from it at the bottom.
    EXPECT_GT(body->GetPointVelocity(top).x,
              body->GetPointVelocity(body->worldCenterOfMass() - Vec3(0, 0.5f, 0)).x);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesUntilSwitchedBack) {
    Ground();
    Rigidbody* body = BodyBox("box", Vec3(0, 3, 0), Vec3(1));
    body->SetKinematic(true);
    Ticks(1);
    // None of these calls may be stored up for later: the body must stay put now, and must also
    // fall straight down once it is dynamic again.
    body->AddForce(Vec3(0, 1000, 0));
    body->AddForceAtPosition(Vec3(100, 0, 0), Vec3(0, 4, 0), ForceMode::Impulse);
    body->AddTorque(Vec3(0, 50, 0), ForceMode::VelocityChange);
    body->SetVelocity(Vec3(3, 0, 0));
    Ticks(50);
    ExpectNear(body->transform()->position(), Vec3(0, 3, 0), 1e-6f);
    EXPECT_EQ(body->velocity(), Vec3(0));
    body->SetKinematic(false);
    // The box falls 2.5 m until its centre rests half its height above the ground. At 9.81 m/s²
    // that takes about 0.7 s, and 100 ticks give it 2 s to land and settle.
    Ticks(100);
    EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.02f) << "dynamic again: it fell and landed";
    body->transform()->SetPosition(Vec3(0, 3, 0));
    body->SetKinematic(true);
    Ticks(20);
    ExpectNear(body->transform()->position(), Vec3(0, 3, 0), 1e-6f);
}

// Each tick divides the speed by 1 + drag x 0.02: by 1.2 for drag 10 and by 1.001 for drag 0.05.
// After 50 ticks 10 m/s has become about 0.0011 and 9.51 m/s. The 1000 kg mass does not enter into
// it.
TEST_F(RigidbodyTest, DragBrakesLikePlayersExpect) {
    Physics::SetGravity(Vec3(0));
    struct Case {
        float drag;
        float speedAfterOneSecond; // from 10 m/s, 50 ticks
    } cases[] = {
        {10, 10.f / std::pow(1.2f, 50.f)},
        {0.05f, 10.f / std::pow(1.001f, 50.f)},
        {0, 10},
        {-3, 10}, // negative drag acts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        Rigidbody* body = BodySphere("ball", Vec3(0), 0.5f, 1000);
        body->SetDrag(c.drag);
        body->SetVelocity(Vec3(0, 0, 10));
        Ticks(50);
        // The tolerance is relative because the drag 10 result is so small that a fixed one of
        // 1e-3 would nearly accept a full stop.
        EXPECT_NEAR(body->velocity().z, c.speedAfterOneSecond, 1e-3f * c.speedAfterOneSecond + 1e-6f);
        // The distance is the sum of 10 x 0.02 / 1.2^k over the ticks, which tends to 0.2 x 5 = 1
        // m.
        if (c.drag == 10) {
            EXPECT_NEAR(body->transform()->position().z, 1.f, 0.01f) << "stops within a metre";
        }
        GameObject::DestroyImmediate(body->gameObject());
    }
    // Under a steady push, drag 10 leaves a crawl of force / (mass x drag).
    Rigidbody* truck = BodySphere("truck", Vec3(0), 0.5f, 2000);
    truck->SetDrag(10);
    // A force lasts one tick, so it is added anew each time. It brings 2 m/s² x 0.02 = 0.04 m/s
    // per tick, and v = (v + 0.04) / 1.2 settles at 0.2. Braking before the push instead of after
    // it would settle at 0.24.
    for (int i = 0; i < 150; ++i) {
        truck->AddForce(Vec3(0, 0, 4000));
        Ticks(1);
    }
    EXPECT_NEAR(truck->velocity().z, 4000.f / (2000.f * 10.f), 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    Physics::SetGravity(Vec3(0));
    Rigidbody* body = BodyBox("box", Vec3(0), Vec3(1));
    body->SetVelocity(Vec3(1, 0, 0));
    Ticks(10);
    EXPECT_NEAR(body->transform()->position().x, 0.2f, 1e-4f) << "simulated poses reach the transform";
    body->transform()->SetPositionAndRotation(Vec3(0, 0, 50), Math::Euler(0, 90, 0));
    ExpectNear(body->position(), Vec3(0, 0, 50), 1e-5f);
    RaycastHit hit;
    // No tick has run since the move, so the collision shape must already be at the new place: the
    // near face is at z = 49.5, 4.5 m along the ray.
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 0, 45), Vec3(0, 0, 1), hit, 10, LayerMask::kEverything));
    Ticks(1);
    ExpectNear(body->velocity(), Vec3(1, 0, 0), 1e-5f);
    ExpectNear(body->transform()->position(), Vec3(0.02f, 0, 50), 1e-4f);
}

TEST_F(RigidbodyTest, ABodySwitchedOffAndOnAgainStartsFromRestWhereItWasPut) {
    Physics::SetGravity(Vec3(0));
    // The body on the root goes off before the colliders below it, and comes back first.
    GameObject* root = GameObject::Create("cart");
    Rigidbody* body = root->AddComponent<Rigidbody>();
    for (float z : {0.f, 2.f}) {
        GameObject* part = GameObject::Create("part");
        part->transform()->SetParent(root->transform(), false);
        part->transform()->SetLocalPosition(Vec3(0, 0, z));
        part->AddComponent<BoxCollider>();
    }
    body->SetVelocity(Vec3(3, 0, 0));
    body->SetAngularVelocity(Vec3(0, 2, 0));
    Ticks(5);
    body->gameObject()->SetActive(false);
    // The body had been turning about y, so the rotation is reset too; otherwise the second part
    // would not lie straight along z and the centre would not be at z = 21.
    body->transform()->SetPositionAndRotation(Vec3(0, 0, 20), Quat(1, 0, 0, 0)); // moved while in the pool
    body->gameObject()->SetActive(true);
    Ticks(5);
    EXPECT_EQ(body->velocity(), Vec3(0));
    EXPECT_EQ(body->angularVelocity(), Vec3(0));
    ExpectNear(body->transform()->position(), Vec3(0, 0, 20), 1e-5f);
    ExpectNear(body->worldCenterOfMass(), Vec3(0, 0, 21), 1e-5f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 30), Vec3(0, 0, -1), hit, 20, LayerMask::kEverything));
    // The far part is centred at z = 22 and its face is at 22.5, so the ray from 30 travels 7.5 m.
    EXPECT_NEAR(hit.distance, 30 - 22.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody, body);
}

TEST_F(RigidbodyTest, CollidersBelowABodyShareItsMassAndCentre) {
    GameObject* root = GameObject::Create("cart");
    root->transform()->SetPosition(Vec3(10, 0, 0));
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetMass(4);
    // Being kinematic must not hide the mass properties: the centre and inertia below still come
    // from the 4 kg.
    body->SetKinematic(true);
    BoxCollider* parts[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create("part");
        part->transform()->SetParent(root->transform());
        part->transform()->SetLocalPosition(Vec3(0, 0, i * 2.f));
        parts[i] = part->AddComponent<BoxCollider>();
    }
    EXPECT_EQ(parts[0]->attachedRigidbody(), body);
    EXPECT_EQ(parts[1]->attachedRigidbody(), body);
    ExpectNear(body->centerOfMass(), Vec3(0, 0, 1), 1e-5f);
    // Two unit cubes of 2 kg each, 1 m either side of the centre about x and y.
    Vec3 i = body->inertiaTensor();
    // A cube of mass m and side 1 has inertia m / 6, so the two give 4 / 6 about z, the line
    // through both centres. About x each adds 2 kg x (1 m)², which makes 4.667.
    EXPECT_NEAR(i.z, 4.f / 6.f, 1e-4f);
    EXPECT_NEAR(i.x, 4.f / 6.f + 4.f * 1.f, 1e-4f);
    // The centre is given in the body's own space, so the cart's position of (10, 0, 0) is added
    // to it.
    body->SetCenterOfMass(Vec3(0, -1, 0));
    ExpectNear(body->worldCenterOfMass(), Vec3(10, -1, 0), 1e-5f);
    body->ResetCenterOfMass();
    ExpectNear(body->worldCenterOfMass(), Vec3(10, 0, 1), 1e-5f);

    // Without the body the parts are static scenery; a body added above takes them again.
    body->SetEnabled(false);
    EXPECT_EQ(parts[0]->attachedRigidbody(), nullptr);
    RaycastHit hit;
    // No tick runs between switching the body and either ray, so detaching and attaching must take
    // effect immediately.
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 0, -5), Vec3(0, 0, 1), hit, 10, LayerMask::kEverything));
    EXPECT_EQ(hit.rigidbody, nullptr);
    body->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 0, -5), Vec3(0, 0, 1), hit, 10, LayerMask::kEverything));
    EXPECT_EQ(hit.rigidbody, body);
}

} // namespace
} // namespace ih::test
