/*
 * Checks the gun slots a truck carries and what one truck takes over from another. The tests
 * before the last change the fixture's player or shop truck in memory, run a bulk operation on its
 * slots or a rewrite, and compare slot by slot or field by field. Slots are addressed by index, so
 * the order of the list matters to the reset, to the rewrite and to the search by location. The
 * last test loads the authored assets themselves and holds them against a fresh reset.
 */
#include "SessionFixture.h"

namespace ih::test {
namespace {

using Gun = GameEnums::Gun;
using Loc = GameEnums::GunLocation;
using Group = GameEnums::TrackingGroup;
using Battle = GameEnums::BattleType;

class FirePointDataTest : public SessionFixture {};

TEST_F(FirePointDataTest, ResetGivesFourStartGunsOnTheFirstLocationsAndKeepsBattleTypes) {
    FirePointData& data = *player->firePointData;
    ASSERT_EQ(data.gunsConfigurations.size(), 12u);
    // All twelve slots start with the same gun, location, group and data type, so a field that the
    // reset skipped shows up in the loop below.
    for (auto& c : data.gunsConfigurations) {
        c = {Gun::RocketLauncher2, Battle::Static, Loc::BodyBack, Group::StaticGroup,
             GameEnums::GunDataType::HrHdHs};
    }
    // One slot differs in battle type. If the reset wrote a fixed value instead of keeping the old
    // one, either slot 1 or the other eleven would fail.
    data.gunsConfigurations[1].battleType = Battle::Tracking;
    data.ResetData();
    for (size_t i = 0; i < 12; ++i) {
        const GunConfiguration& c = data.gunsConfigurations[i];
        EXPECT_EQ(c.gunType, i < 4 ? Gun::TurretGun1_Level0 : Gun::None) << i;
        // The location follows the index even where no gun is mounted: slot 4 ends with Gun::None
        // but still with the location of index 4.
        EXPECT_EQ(c.locationPath, EnumAt<Loc>(int(i))) << i;
        EXPECT_EQ(c.trackingGroup, Group::FirstTrackingGroup) << i;
        EXPECT_EQ(c.gunDataType, GameEnums::GunDataType::LrLdLs) << i;
        EXPECT_EQ(c.battleType, i == 1 ? Battle::Tracking : Battle::Static) << i;
    }
}

TEST_F(FirePointDataTest, RewriteCopiesEveryFieldByIndexAndAShorterSourceOnlyWhatItHas) {
    FirePointData source = *player->firePointData;
    source.SetAllGunsToRandom();
    source.SetAllToSecondTrackingGroup();
    source.SetAllGunDataTypesToRandom();
    shop->firePointData->RewriteData(source);
    EXPECT_EQ(shop->firePointData->gunsConfigurations, source.gunsConfigurations);

    // Held by value, because the next rewrite works on the same list. A reference would compare
    // slot 11 with itself.
    const GunConfiguration last = shop->firePointData->gunsConfigurations[11];
    FirePointData shorter;
    // Two default slots against twelve: index 0 is overwritten with a default configuration, index
    // 11 lies past the end of the source and keeps its gun, and the shortfall is logged once.
    shorter.gunsConfigurations.resize(2);
    shop->firePointData->RewriteData(shorter);
    EXPECT_EQ(shop->firePointData->gunsConfigurations[0], GunConfiguration{});
    EXPECT_EQ(shop->firePointData->gunsConfigurations[11], last);
    EXPECT_EQ(LinesWith("the rest keep their guns").size(), 1u);
}

TEST_F(FirePointDataTest, ConfigOnLocationFindsTheFirstMatchOrLogsTheMissingPath) {
    FirePointData& data = *player->firePointData;
    data.gunsConfigurations[3].locationPath = Loc::MountCenter; // a second MountCenter
    // Compares addresses: the search returns a pointer into the list, so a caller can edit the
    // slot through it, and of slots 2 and 3 the lower index wins.
    EXPECT_EQ(data.GetConfigOnLocation("MountCenter"), &data.gunsConfigurations[2]);
    EXPECT_EQ(data.GetConfigOnLocation("PlatformRight"), nullptr);
    EXPECT_EQ(data.GetConfigOnLocation("Roof"), nullptr);
    ASSERT_EQ(Debug::captured().size(), 2u);
    EXPECT_EQ(Debug::captured()[0].text, "GunConfig with PlatformRight path does not contains in FPData");
    EXPECT_EQ(Debug::captured()[1].text, "GunConfig with Roof path does not contains in FPData");
    EXPECT_EQ(Debug::captured()[1].level, LogLevel::Error);
}

TEST_F(FirePointDataTest, RandomTrackingGroupMakesStaticGroupGunsStatic) {
    FirePointData& data = *player->firePointData;
    // With 200 slots and an even draw each group gets about 67, so an empty group would mean it is
    // never picked.
    data.gunsConfigurations.resize(200);
    // With each gun on Tracking beforehand, a Static battle type afterwards can only come from the
    // group assignment.
    data.SetAllGunsToTracking();
    data.SetAllToRandomTrackingGroup();
    int groups[3] = {};
    for (const auto& c : data.gunsConfigurations) {
        groups[int(c.trackingGroup)]++;
        // Holds in both directions: a gun in the static group must be Static, and a gun in either
        // tracking group must not be.
        EXPECT_EQ(c.battleType == Battle::Static, c.trackingGroup == Group::StaticGroup);
    }
    for (int count : groups)
        EXPECT_GT(count, 0);
}

TEST_F(FirePointDataTest, TruckRewriteCopiesOnlyTypesDriveAndCondition) {
    TruckData source;
    source.truckType = GameEnums::Truck::LILMAC;
    source.firePointType = GameEnums::FirePointType::DCP_FPType;
    source.driveType = GameEnums::DriveType::RearWheelDrive;
    source.maxTrucksCondition = 5;
    // These three differ from the 30, 450 and 0.7 expected below, so copying them by mistake would
    // be seen.
    source.maxSteerAngle = 1;
    source.maxMotorTorque = 2;
    source.wheelSteeringSpeed = 0.1f;
    // Keeps the pointer, not the contents: the rewrite must leave the shop with the same fire
    // point object.
    const auto guns = shop->firePointData;
    shop->RewriteData(source);
    EXPECT_EQ(shop->truckType, GameEnums::Truck::LILMAC);
    EXPECT_EQ(shop->firePointType, GameEnums::FirePointType::DCP_FPType);
    EXPECT_EQ(shop->driveType, GameEnums::DriveType::RearWheelDrive);
    EXPECT_EQ(shop->maxTrucksCondition, 5);
    EXPECT_EQ(shop->maxSteerAngle, 30);
    EXPECT_EQ(shop->maxMotorTorque, 450);
    EXPECT_FLOAT_EQ(shop->wheelSteeringSpeed, 0.7f);
    EXPECT_EQ(shop->firePointData, guns);
}

TEST_F(FirePointDataTest, AuthoredTrucksStartAsANewPlayerWithFirePointDataOfTheirOwn) {
    auto authoredPlayer = AssetDatabase::Load<TruckData>("PlayerTruckData");
    auto authoredShop = AssetDatabase::Load<TruckData>("CustomizationTruckData");
    ASSERT_TRUE(authoredPlayer && authoredShop);
    ASSERT_TRUE(authoredPlayer->firePointData && authoredShop->firePointData);
    EXPECT_NE(authoredPlayer->firePointData, authoredShop->firePointData)
        << "the shop's working copy must not edit the player's guns";
    for (const auto& truck : {authoredPlayer, authoredShop}) {
        // The reset runs on a copy so that the loaded asset stays as authored. As a reset keeps
        // battle types, the comparison below cannot find a wrong one in the asset.
        FirePointData guns = *truck->firePointData;
        guns.ResetData();
        EXPECT_EQ(truck->truckType, GameEnums::Truck::APACH);
        EXPECT_EQ(truck->firePointType, GameEnums::FirePointType::D_FPType);
        EXPECT_EQ(truck->firePointData->gunsConfigurations, guns.gunsConfigurations) << truck->name();
    }
}

} // namespace
} // namespace ih::test
