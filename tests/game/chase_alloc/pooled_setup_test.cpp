// How pooled enemies and fire points are set up for play without allocating: a gun point without
// limits of its own hands each mounted gun a default record, a merge compares location paths of
// any length, and an enemy's static guns share its target.
#include "tests/game/enemies/EnemyWorld.h"
#include "tests/support/TestFirePoint.h"

#include "game/data/GunAnglesData.h"
#include "game/framework/RunStatistics.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/weapons/Gun.h"

#include <string>
#include <utility>
#include <vector>

namespace ih::test {
namespace {

class PooledSetUp : public EnemyWorld {
protected:
    static bool Warned(std::string_view part) {
        for (const LogEntry& e : Debug::captured())
            if (e.text.find(part) != std::string::npos) return true;
        return false;
    }
    /// A fire point with one gun point per (parent, location) name pair, switched on.
    static FirePoint* MakeFirePoint(const std::vector<std::pair<std::string, std::string>>& points,
                                    const char* name) {
        return MakeTestFirePoint(points, name);
    }
};

// An enemy's static guns (all of its guns here) shoot once the target is within the attack
// distance, without the "no target" warning the tracking guns give; beyond it nobody fires.
TEST_F(PooledSetUp, StaticGunsOfAnEnemyFireAtItsTargetWithoutAWarning) {
    const struct {
        float distance;
        bool fires;
    } cases[] = {{20, true}, {Enemy::kAttackDistance + 10, false}};
    for (const auto& c : cases) {
        auto data = OwnData();
        for (GunConfiguration& g : data->firePointData->gunsConfigurations) {
            g.trackingGroup = GameEnums::TrackingGroup::StaticGroup;
            g.battleType = GameEnums::BattleType::Static;
        }
        Enemy* enemy = MakeEnemy(Vec3(0, 0.3f, 0), "EnemyLightPathFollow", data);
        ASSERT_TRUE(enemy && enemy->truck && enemy->truck->firePoint);
        FirePoint* fp = enemy->truck->firePoint.Get();
        ASSERT_FALSE(fp->StaticGroupGuns.empty());
        ASSERT_TRUE(fp->FirstTrackingGroupGuns.empty());
        Rigidbody* target = MakeTarget(Vec3(0, 1, c.distance));
        enemy->InjectNewTargetData(target);
        // The target record goes to the first tracking group only.
        for (Gun* gun : fp->StaticGroupGuns)
            EXPECT_EQ(gun->targetData(), nullptr) << c.distance;
        Debug::ClearCapture();
        const uint64_t shots = RunStatistics::guns.shots;
        Seconds(2);
        EXPECT_EQ(RunStatistics::guns.shots > shots, c.fires) << c.distance << " m";
        EXPECT_FALSE(Warned("without a target")) << c.distance << " m";
        enemy->ReturnObjectsToPool();
        target->gameObject()->SetActive(false);
    }
}

// Each gun mounted on a point without limits gets default limits of its own: changing one gun's
// limits leaves the other's alone, and the next set-up of the fire point starts from the defaults.
TEST_F(PooledSetUp, GunsOnPointsWithoutLimitsGetFreshDefaultsAtEverySetUp) {
    FirePoint* fp = MakeFirePoint({{"Doors", "Right"}, {"Doors", "Left"}}, "Pooled");
    FirePointData data;
    for (GameEnums::GunLocation at :
         {GameEnums::GunLocation::DoorsRight, GameEnums::GunLocation::DoorsLeft}) {
        GunConfiguration c;
        c.gunType = GameEnums::Gun::TurretGun1_Level0;
        c.locationPath = at;
        data.gunsConfigurations.push_back(c);
    }
    for (int round = 0; round < 2; ++round) {
        FirePointSetUp::PermanentSetUpFirePoint(data, *fp);
        ASSERT_EQ(fp->FirstTrackingGroupGuns.size(), 2u) << round;
        const auto& a = fp->FirstTrackingGroupGuns[0]->allowableAngles();
        const auto& b = fp->FirstTrackingGroupGuns[1]->allowableAngles();
        ASSERT_TRUE(a && b);
        EXPECT_NE(a, b) << round;
        for (const GunAnglesData* angles : {a.get(), b.get()}) {
            EXPECT_EQ(angles->HeadHolderMaxAngle, GunAnglesData::headHolderMaxAngle) << round;
            EXPECT_EQ(angles->HeadMaxAngle, GunAnglesData::headMaxAngle) << round;
            EXPECT_EQ(angles->HeadMinAngle, GunAnglesData::headMinAngle) << round;
            EXPECT_EQ(angles->StartDirectionAngle, GunAnglesData::startDirectionAngle) << round;
        }
        // A gun narrowing its own limits.
        a->HeadMaxAngle = 5;
        a->StartDirectionAngle = 90;
        EXPECT_EQ(b->HeadMaxAngle, GunAnglesData::headMaxAngle);
        FirePointSetUp::ReturnObjectsToPool(*fp);
    }
}

// Paths longer than a short string ("Container" + "TopBackward") are compared whole: the body's
// point with the same path replaces the fire point's, one with a path of another length does not.
TEST_F(PooledSetUp, MergeReplacesPointsWhosePathsMatchWhateverTheirLength) {
    FirePoint* own = MakeFirePoint(
        {{"Container", "TopBackward"}, {"Container", "TopForward"}, {"Doors", "Right"}}, "Pooled");
    FirePoint* body = MakeFirePoint({{"Container", "TopBackward"}, {"ContainerTop", "Backward"}}, "Body");
    own->MergeFirePoints(*body);
    std::vector<std::string> paths;
    for (const GunPoint& p : own->gunsPoints)
        paths.push_back(p.locationPath);
    // "ContainerTop" + "Backward" spells the same path as the first body point: both replace it,
    // and the dictionary keeps the first of them.
    EXPECT_EQ(paths, (std::vector<std::string>{"ContainerTopForward", "DoorsRight", "ContainerTopBackward",
                                               "ContainerTopBackward"}));
    EXPECT_EQ(own->FindGunPoint("ContainerTopBackward")->gunsLocation, body->gunsPoints[0].gunsLocation);
    EXPECT_EQ(own->FindGunPoint("ContainerTopForward")->gunsLocation->name(), "TopForward");
    EXPECT_EQ(own->FindGunPoint("ContainerTop"), nullptr);
    EXPECT_EQ(own->GunPointsDictionary.size(), 3u);
}

} // namespace
} // namespace ih::test
