#include "WheelWorld.h"

#include <cmath>

namespace ih::test {
namespace {

class WheelSceneTest : public WheelWorld {
protected:
    void SetUp() override {
        WheelWorld::SetUp();
        ASSERT_TRUE(SceneManager::LoadSceneNow("WheelTest"));
        truck = GameObject::Find("WheelTestBody");
        ASSERT_NE(truck, nullptr);
        body = truck->GetComponent<Rigidbody>();
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            wheels.push_back(truck->transform()->Find(name)->gameObject()->GetComponent<RaycastWheel>());
        ASSERT_NE(body, nullptr);
        for (RaycastWheel* w : wheels) {
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->parentRigidbody.Get(), body);
        }
    }
    float HeadingDegrees() const {
        Vec3 f = truck->transform()->forward();
        return std::atan2(f.x, f.z) * Math::kRad2Deg;
    }
    GameObject* truck = nullptr;
    Rigidbody* body = nullptr;
    std::vector<RaycastWheel*> wheels;
};

TEST_F(WheelSceneTest, TheBodyRestsWhereTheSpringsCarryItsWeight) {
    Ticks(250); // 5 s: drops onto its springs and settles
    // Each of the four symmetric wheels carries a quarter of the weight: compression
    // c = m g / (4 F), the ground then sits (1 - c)(travel + radius) below each mount point.
    const RaycastWheel& w = *wheels[0];
    float c = body->mass() * -Physics::gravity().y / (4 * w.suspensionForce);
    float rayLength = w.suspensionRange + w.wheelRadius;
    float expectedY = (1 - c) * rayLength - w.transform()->localPosition().y;
    EXPECT_NEAR(truck->transform()->position().y, expectedY, 0.003f);
    for (RaycastWheel* wheel : wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        EXPECT_NEAR(wheel->compressionAtTick(), c, 0.005f);
    }
    EXPECT_LT(glm::length(body->velocity()), 0.01f);
    EXPECT_NEAR(truck->transform()->position().x, 0.f, 1e-3f);
    // While it bounces, the longitudinal term (contact speed along the wheel minus the body's
    // whole speed) nudges it backwards a little.
    EXPECT_NEAR(truck->transform()->position().z, 0.f, 0.02f);
    EXPECT_NEAR(HeadingDegrees(), 0.f, 0.05f);
}

TEST_F(WheelSceneTest, DriveForceRollsItAheadAndSteeringTurnsIt) {
    Ticks(100);
    for (RaycastWheel* w : wheels)
        w->motorTorque = 1500;
    Ticks(150);
    Vec3 p = truck->transform()->position();
    EXPECT_GT(p.z, 8.f) << "rolled forward";
    EXPECT_NEAR(p.x, 0.f, 0.05f) << "straight";
    EXPECT_NEAR(HeadingDegrees(), 0.f, 0.2f);
    float speed = body->velocity().z;
    EXPECT_GT(speed, 6.f);

    wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
    Ticks(100);
    EXPECT_GT(HeadingDegrees(), 30.f) << "turned right";
    EXPECT_GT(truck->transform()->position().x, p.x + 1.f);
    for (RaycastWheel* w : wheels)
        EXPECT_TRUE(w->IsGrounded());
    EXPECT_GT(truck->transform()->up().y, 0.95f) << "stays on its wheels";

    for (RaycastWheel* w : wheels)
        w->motorTorque = 0;
    wheels[0]->steerAngle = wheels[1]->steerAngle = 0;
    body->SetDrag(10); // parking brake
    Ticks(100);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
}

} // namespace
} // namespace ih::test
