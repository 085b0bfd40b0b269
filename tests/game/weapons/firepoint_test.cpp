/*
 * The tests cover how a fire point names its gun places and how guns get onto them and back. Each
 * place is known by a path made of its parent's name and its own, and set-up matches the location
 * of each gun configuration against these paths. A match takes a gun from the guns pool, parents
 * it at the place and adds it to the list of the configured tracking group; targets then go to a
 * whole group at once. Returning the guns restores the pool, so the tests compare queue sizes
 * before, during and after. The pools and data returners have to be woken before any set-up.
 */
#include "WeaponWorld.h"
#include "tests/support/TestFirePoint.h"

#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/weapons/Gun.h"
#include "game/weapons/RocketGun.h"
#include "game/weapons/TurretGun.h"

#include <string>
#include <utility>
#include <vector>

namespace ih::test {
namespace {

// The helpers build fire points from name pairs alone, so the naming, merging and list tests need
// neither pools nor authored templates.
class FirePointTest : public WeaponWorld {
protected:
    /// A fire point with one gun point per (parent, location) name pair.
    static FirePoint* MakeFirePoint(const std::vector<std::pair<std::string, std::string>>& points,
                                    const char* name = "FirePoint") {
        return MakeTestFirePoint(points, name);
    }
    // The order of the points is kept, since the merge test checks order as well as content.
    static std::vector<std::string> Paths(const FirePoint& fp) {
        std::vector<std::string> out;
        for (auto& p : fp.gunsPoints)
            out.push_back(p.locationPath);
        return out;
    }
    static GunConfiguration Config(GameEnums::Gun gun, GameEnums::GunLocation at,
                                   GameEnums::TrackingGroup group,
                                   GameEnums::GunDataType code = GameEnums::GunDataType::LrLdLs) {
        GunConfiguration c;
        c.gunType = gun;
        c.locationPath = at;
        c.trackingGroup = group;
        c.gunDataType = code;
        return c;
    }
};

// Three points give two dictionary entries, because the third repeats MountCenter. The duplicate
// stays in the list with its path, but a lookup by that path finds the first.
TEST_F(FirePointTest, LocationPathIsParentNamePlusOwnNameAndTheFirstWins) {
    FirePoint* fp = MakeFirePoint({{"Mount", "Center"}, {"Doors", "Right"}, {"Mount", "Center"}});
    ASSERT_EQ(fp->GunPointsDictionary.size(), 2u);
    // The lookup returns the address of the element in the list, not a copy. Such a pointer does
    // not survive a reallocation of the list.
    EXPECT_EQ(fp->FindGunPoint("MountCenter"), &fp->gunsPoints[0]);
    EXPECT_EQ(fp->FindGunPoint("DoorsRight"), &fp->gunsPoints[1]);
    EXPECT_EQ(fp->gunsPoints[2].locationPath, "MountCenter");
}

// When both sides have a path, the other fire point's place wins. Here the own DoorsLeft is
// dropped and DoorsRight stays in front, followed by the body's DoorsLeft and BodyBack.
TEST_F(FirePointTest, MergeKeepsOwnRemainingPointsThenTheOthers) {
    FirePoint* own = MakeFirePoint({{"Doors", "Right"}, {"Doors", "Left"}}, "Pooled");
    FirePoint* body = MakeFirePoint({{"Doors", "Left"}, {"Body", "Back"}}, "Body");
    own->MergeFirePoints(*body);
    EXPECT_EQ(Paths(*own), (std::vector<std::string>{"DoorsRight", "DoorsLeft", "BodyBack"}));
    EXPECT_EQ(own->gunsPoints[1].gunsLocation, body->gunsPoints[0].gunsLocation);
    // The lookup has to follow the merge too; an old entry would still lead to the dropped place.
    EXPECT_EQ(own->FindGunPoint("DoorsLeft")->gunsLocation, body->gunsPoints[0].gunsLocation);
}

// Only the first of the three configurations mounts something. The second has no gun and the third
// names a place this fire point lacks, so both leave the first group empty.
TEST_F(FirePointTest, SetUpMountsFromTheGunsPoolIntoTheConfiguredGroup) {
    ObjectPoolersHolder* holder = WakePools();
    WakeReturners();
    FirePoint* fp = MakeFirePoint({{"Doors", "Right"}, {"Platform", "Left"}});
    FirePointData data;
    data.gunsConfigurations = {
        Config(GameEnums::Gun::RocketLauncher1, GameEnums::GunLocation::PlatformLeft,
               GameEnums::TrackingGroup::SecondTrackingGroup),
        Config(GameEnums::Gun::None, GameEnums::GunLocation::DoorsRight,
               GameEnums::TrackingGroup::FirstTrackingGroup),
        Config(GameEnums::Gun::TurretGun2_Level0, GameEnums::GunLocation::BodyBack,
               GameEnums::TrackingGroup::FirstTrackingGroup), // no such point here: skipped
    };
    // Both sizes are taken before the set-up. A mounted gun leaves its queue, so the launcher's
    // queue must shrink by one while the turret's stays as it was.
    const size_t before = holder->GunsPooler->FindQueue("RocketLauncher1")->size();
    const size_t untouched = holder->GunsPooler->FindQueue("TurretGun2_Level0")->size();
    FirePointSetUp::PermanentSetUpFirePoint(data, *fp);

    ASSERT_EQ(fp->SecondTrackingGroupGuns.size(), 1u);
    EXPECT_TRUE(fp->FirstTrackingGroupGuns.empty());
    EXPECT_TRUE(fp->StaticGroupGuns.empty());
    auto* launcher = dynamic_cast<RocketGun*>(fp->SecondTrackingGroupGuns[0]);
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->gameObject()->name(), "RocketLauncher1");
    Transform* location = fp->FindGunPoint("PlatformLeft")->gunsLocation->transform();
    EXPECT_EQ(launcher->transform()->parent(), location);
    // A zero local position puts the gun exactly on its place, whatever position it had in the
    // pool.
    EXPECT_EQ(launcher->transform()->localPosition(), Vec3(0));
    EXPECT_TRUE(launcher->gunData());
    EXPECT_EQ(holder->GunsPooler->FindQueue("RocketLauncher1")->size(), before - 1);
    EXPECT_EQ(holder->GunsPooler->FindQueue("TurretGun2_Level0")->size(), untouched)
        << "a configuration on a location the fire point lacks takes nothing";

    // Targets reach the group; the record is shared.
    auto record = std::make_shared<TargetData>();
    fp->SetUpTargets(record, GameEnums::TrackingGroup::SecondTrackingGroup);
    // The pointers are compared, not the contents: the gun must hold the same record, so a later
    // change of target in it reaches the gun without another call.
    EXPECT_EQ(launcher->targetData(), record);

    // Returning undoes the mounting in full: the gun leaves its place, is switched off and is back
    // in its queue.
    FirePointSetUp::ReturnObjectsToPool(*fp);
    EXPECT_EQ(location->childCount(), 0);
    EXPECT_FALSE(launcher->gameObject()->activeSelf());
    EXPECT_EQ(holder->GunsPooler->FindQueue("RocketLauncher1")->size(), before);
}

TEST_F(FirePointTest, RemoveGunTakesItOutOfEveryListAndIgnoresStrangers) {
    FirePoint* fp = MakeFirePoint({});
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    Gun* ga = a->AddComponent<TurretGun>();
    Gun* gb = b->AddComponent<TurretGun>();
    // The lists are filled by hand, with one gun in two of them, to show that a single removal
    // clears both. The second removal finds nothing and must leave the other gun alone.
    fp->FirstTrackingGroupGuns = {ga, gb};
    fp->StaticGroupGuns = {ga};
    fp->RemoveGun(ga);
    EXPECT_EQ(fp->FirstTrackingGroupGuns, (std::vector<Gun*>{gb}));
    EXPECT_TRUE(fp->StaticGroupGuns.empty());
    fp->RemoveGun(ga);
    EXPECT_EQ(fp->FirstTrackingGroupGuns, (std::vector<Gun*>{gb}));
}

TEST_F(FirePointTest, NewPlayerConfigurationMountsFourStarterTurretsInTheFirstGroup) {
    ObjectPoolersHolder* holder = WakePools();
    WakeReturners();
    FirePointData data;
    // The list gets its twelve entries before the reset, which gives entry i the location with
    // number i and puts a starter turret on the first four.
    data.gunsConfigurations.resize(12);
    data.ResetData();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(data.gunsConfigurations[size_t(i)].gunType,
                  i < 4 ? GameEnums::Gun::TurretGun1_Level0 : GameEnums::Gun::None);
        EXPECT_EQ(data.gunsConfigurations[size_t(i)].locationPath, GameEnums::GunLocation(i));
    }
    // The authored template of the largest truck fire point has every location but the body's.
    GameObject* go = holder->TrucksFirePointPooler->PermanentSpawn("DCMP_FPType");
    FirePoint* fp = go->GetComponent<FirePoint>();
    FirePointSetUp::PermanentSetUpFirePoint(data, *fp);
    ASSERT_EQ(fp->FirstTrackingGroupGuns.size(), 4u);
    // These are the paths of locations 0 to 3 in order, so gun i of the group must hang at the
    // place of configuration i.
    const char* expected[] = {"DoorsRight", "DoorsLeft", "MountCenter", "PlatformRight"};
    for (size_t i = 0; i < 4; ++i) {
        auto* gun = dynamic_cast<TurretGun*>(fp->FirstTrackingGroupGuns[i]);
        ASSERT_TRUE(gun);
        EXPECT_EQ(gun->gameObject()->name(), "TurretGun1_Level0");
        EXPECT_EQ(GunPoint::PathOf(gun->transform()->parent()->gameObject()), expected[i]);
        EXPECT_TRUE(gun->gunData());
    }
    // The eight empty entries must pass without a log message of any level.
    EXPECT_TRUE(Debug::captured().empty());
}

} // namespace
} // namespace ih::test
