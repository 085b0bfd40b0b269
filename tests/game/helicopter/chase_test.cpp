// The helicopter as it meets the chase: the authored template, data and pools, the player's truck
// driving away and the chase camera looking on.
#include "HelicopterWorld.h"

#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

#include <set>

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

// Whatever fire point and guns are drawn, it follows a truck driving at 15 m/s, its shots bring
// the truck's condition down and none of them (rocket blasts included) hurts the helicopter.
TEST_F(HelicopterChase, ArmedFromTheAuthoredContentItShootsThePlayerAndNotItself) {
    std::set<std::string> firePoints;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        Random::InitState(seed);
        player->transform()->SetPosition(playerStart);
        player->SetVelocity(Vec3(0, 0, 15));
        playerCondition->ResetCondition(1e6f);
        Helicopter* heli = Arm();
        ASSERT_TRUE(heli && heli->armed());
        ASSERT_FALSE(heli->firePoint->FirstTrackingGroupGuns.empty());
        firePoints.insert(heli->firePoint->gameObject()->name());
        const float own = heli->condition->currentCondition();
        Seconds(8);
        EXPECT_TRUE(heli->isActive());
        EXPECT_EQ(heli->condition->currentCondition(), own);
        EXPECT_LT(playerCondition->currentCondition(), 1e6f);
        heli->ReturnObjectsToPool();
    }
    EXPECT_GE(firePoints.size(), 5u);
    EXPECT_EQ(Errors(), 0u);
}

// Each fire point offers the gun locations its type names (D doors, M mount, P platform,
// C container), each spelt as a GunLocation, and every one lies clear of the hull's collider:
// a rocket launched inside or against it would go off on the helicopter itself.
TEST_F(HelicopterChase, FirePointsOfEveryTypeHangClearOfTheHull) {
    GameObject* heliObject = holder->EventPooler->Spawn("Helicopter", Vec3(0), Quat(1, 0, 0, 0));
    ASSERT_NE(heliObject, nullptr);
    auto* hull = heliObject->GetComponent<BoxCollider>();
    ASSERT_NE(hull, nullptr);
    const Vec3 half = hull->size() * 0.5f;
    for (const auto& m : EnumMembers<GameEnums::FirePointType>()) {
        SCOPED_TRACE(m.name);
        GameObject* go = holder->HelicoptersFirePointPooler->PermanentSpawn(m.name);
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(go->name(), m.name);
        FirePoint* fp = go->GetComponent<FirePoint>();
        ASSERT_NE(fp, nullptr);
        go->transform()->SetParent(heliObject->transform(), false);
        fp->CreateFirePointsDictionaries();
        std::set<std::string> expected;
        const std::string letters(m.name.substr(0, m.name.find('_')));
        for (const auto& l : EnumMembers<GameEnums::GunLocation>()) {
            const std::string_view n = l.name;
            const bool wanted = (n.starts_with("Doors") && letters.find('D') != std::string::npos) ||
                                (n.starts_with("Mount") && letters.find('M') != std::string::npos) ||
                                (n.starts_with("Platform") && letters.find('P') != std::string::npos) ||
                                (n.starts_with("Container") && letters.find('C') != std::string::npos);
            if (wanted) expected.insert(std::string(n));
        }
        std::set<std::string> offered;
        for (const GunPoint& p : fp->gunsPoints) {
            offered.insert(p.locationPath);
            ASSERT_TRUE(p.gunsLocation);
            const Vec3 local =
                heliObject->transform()->InverseTransformPoint(p.gunsLocation->transform()->position());
            const Vec3 outside = glm::abs(local - hull->center()) - half;
            EXPECT_GT(std::max({outside.x, outside.y, outside.z}), 0.5f) << p.locationPath;
        }
        EXPECT_EQ(offered, expected);
        holder->HelicoptersFirePointPooler->ReturnToPool(go, m.name);
    }
}

// Standing or at any chase speed, the authored flying height, distance and lead keep the
// helicopter on the chase camera's screen above the move band at the bottom (where a touch steers
// instead of picking a target), clear of the buttons on the right, and low enough over the horizon
// for the player's turrets (at most 60 degrees up) to reach it.
TEST_F(HelicopterChase, AuthoredOffsetKeepsItWhereThePlayerCanPickAndShootIt) {
    constexpr float kMoveBandTop = 0.2f; // the Controls template's MoveArea, viewport height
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
        ASSERT_TRUE(heli->isActive());
        cameraObject->transform()->SetPosition(PlayerHandler::CameraTarget(player->position(), false));
        const Vec3 at = heli->transform()->position();
        const Vec3 v = camera->WorldToViewportPoint(at);
        EXPECT_GT(v.z, 0);
        EXPECT_GT(v.x, 0.05f);
        EXPECT_LT(v.x, 0.85f);
        EXPECT_GT(v.y, kMoveBandTop + 0.05f);
        EXPECT_LT(v.y, 0.9f);
        const Vec3 fromTurrets = at - (player->position() + Vec3(0, 2.5f, 0));
        const float elevation =
            std::atan2(fromTurrets.y, std::hypot(fromTurrets.x, fromTurrets.z)) * Math::kRad2Deg;
        EXPECT_LT(elevation, 50.f);
        heli->ReturnObjectsToPool();
    }
}

} // namespace
} // namespace ih::test
