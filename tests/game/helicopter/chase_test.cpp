// The helicopter as it meets the chase: the authored template, data and pools, the player's truck
// driving away and the chase camera looking on.
#include "HelicopterWorld.h"

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

namespace ih::test {
namespace {

/// The chase's own event pool, roadblock and stone blockage included, in place of the world's.
class HelicopterChase : public HelicopterWorld {
protected:
    void SetUp() override {
        HelicopterWorld::SetUp();
        holder->EventPooler = Pooler("EventPooler");
        ASSERT_NE(holder->EventPooler->FindQueue("Helicopter"), nullptr);
    }
};

// Armed from the authored template with the authored data, fire points, guns and projectiles, it
// follows a truck driving at 12 m/s and its shots bring the truck's condition down.
TEST_F(HelicopterChase, ArmedFromTheAuthoredContentItShootsThePlayer) {
    player->SetVelocity(Vec3(0, 0, 12));
    Helicopter* heli = Arm();
    ASSERT_TRUE(heli && heli->armed());
    ASSERT_FALSE(heli->firePoint->FirstTrackingGroupGuns.empty());
    Seconds(10);
    EXPECT_TRUE(heli->isActive());
    EXPECT_LT(playerCondition->currentCondition(), 1e6f);
    const Vec3& offset = heli->helicopterData->offsetFromTarget;
    EXPECT_NEAR(heli->transform()->position().y, offset.y, 0.5f);
    EXPECT_EQ(Errors(), 0u);
}

// Standing or at any chase speed, the authored flying height, distance and lead keep the
// helicopter on the chase camera's screen, where the player can pick it as a target (the camera where the
// player spawner's routine takes it, with its authored rotation, on the headless 1280 × 720 screen).
TEST_F(HelicopterChase, AuthoredOffsetKeepsItInTheChaseCamerasView) {
    Screen::SetSize(1280, 720);
    GameObject* cameraObject = Instantiate(TemplateRef{"ChaseCamera"});
    ASSERT_NE(cameraObject, nullptr);
    Camera* camera = cameraObject->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    for (float speed : {0.f, 6.f, 12.f, 18.f, 25.f}) {
        SCOPED_TRACE(speed);
        player->transform()->SetPosition(playerStart);
        player->SetVelocity(Vec3(0, 0, speed));
        Helicopter* heli = Arm();
        ASSERT_TRUE(heli);
        Seconds(10);
        cameraObject->transform()->SetPosition(PlayerHandler::CameraTarget(player->position(), false));
        Transform* fuselage = heli->transform()->Find("Body/Fuselage");
        ASSERT_NE(fuselage, nullptr);
        const Vec3 v = camera->WorldToViewportPoint(fuselage->position());
        EXPECT_GT(v.z, 0);
        EXPECT_GT(v.x, 0.05f);
        EXPECT_LT(v.x, 0.95f);
        EXPECT_GT(v.y, 0.05f);
        EXPECT_LT(v.y, 0.95f);
        heli->ReturnObjectsToPool();
    }
}

} // namespace
} // namespace ih::test
