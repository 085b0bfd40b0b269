/*
 * Checks how progress moves between the truck data, the static run-time values and the file
 * player.data. A save combines the truck, one session and the run-time values into a record,
 * writes it and submits the beaten records to the leaderboards; a load brings the file back into
 * the run-time values. The assigner component runs when its object becomes active and either sets
 * up a first launch or loads the existing file. Run-time values must therefore be set before a
 * save, and the tests read the file back to see what was really stored.
 */
#include "SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/serial/NrbfWriter.h"
#include "game/services/LocalGameServices.h"
#include "game/session/PlayerDataAssigner.h"
#include "game/session/PlayerStaticDataHandler.h"

namespace ih::test {
namespace {

using Handler = PlayerStaticDataHandler;
using RunTime = PlayerStaticRunTimeData;
using Submission = GooglePlayServicesHandler::Submission;

// The constructor takes only the totals, so the distances at the three time marks are set
// afterwards. A mark the session never reached is passed as 0.
PlayerSessionData Session(int distance, int enemies, int time, int d1, int d3, int d5) {
    PlayerSessionData s(distance, enemies, time);
    s.traveledDistance_1Minute = d1;
    s.traveledDistance_3Minutes = d3;
    s.traveledDistance_5Minutes = d5;
    return s;
}

class SaveDataTest : public SessionFixture {
protected:
    /// A stored state with every record and total set, loaded into the run-time copy.
    void StoreRecords() {
        // Sets only the static values and writes no file. SaveData later compares the session with
        // these numbers and adds to them.
        RunTime::maxTraveledDistancePerSession = 4000;
        RunTime::maxDefeatedEnemiesPerSession = 6;
        RunTime::maxTraveledTimePerSession = 400;
        RunTime::maxTraveledDistance_1Minute = 900;
        RunTime::maxTraveledDistance_3Minutes = 2500;
        RunTime::maxTraveledDistance_5Minutes = 3800;
        RunTime::totalTraveledDistance = 20000;
        RunTime::totalDefeatedEnemies = 30;
        RunTime::totalTraveledTime = 3000;
        RunTime::coins = 1500;
        RunTime::experience = 7000;
    }
    // Returns what the file holds, not what the run-time values say. It uses EXPECT because ASSERT
    // cannot be used in a function that returns a value; if the load fails, the caller compares
    // against a default record and fails there.
    PlayerSerializableData SaveAndRead(const PlayerSessionData& s) {
        EXPECT_TRUE(Handler::SaveData(*player, s));
        auto saved = Handler::LoadData();
        EXPECT_TRUE(saved);
        return saved.value_or(PlayerSerializableData{});
    }
};

TEST_F(SaveDataTest, FirstLaunchResetsBothTrucksGrantsStartCoinsAndWritesTheFile) {
    // Both trucks are moved away from the start state, so that the reset of each one can be seen.
    player->truckType = GameEnums::Truck::ZIL;
    player->firePointType = GameEnums::FirePointType::DCMP_FPType;
    player->firePointData->SetAllGunsToNone();
    shop->truckType = GameEnums::Truck::GMC;

    GameObject* go = GameObject::Create("Assigner");
    // The object stays inactive until its fields are filled in. The assigner works on activation,
    // and on an active object it would run before it had any truck data.
    go->SetActive(false);
    auto* assigner = go->AddComponent<PlayerDataAssigner>();
    assigner->startCoins = 1234;
    assigner->playerTruckData = player;
    assigner->customizationTruckData = shop;
    go->SetActive(true);

    EXPECT_EQ(LinesWith("saved data not found in" + PathOf("player.data")).size(), 1u);
    EXPECT_EQ(RunTime::coins, 1234);
    for (const auto& truck : {player, shop}) {
        EXPECT_EQ(truck->truckType, GameEnums::Truck::APACH);
        EXPECT_EQ(truck->firePointType, GameEnums::FirePointType::D_FPType);
        EXPECT_EQ(truck->firePointData->gunsConfigurations[0].gunType, GameEnums::Gun::TurretGun1_Level0);
        EXPECT_EQ(truck->firePointData->gunsConfigurations[4].gunType, GameEnums::Gun::None);
    }
    // The start state must be on disk already, or the next launch would count as a first one
    // again.
    auto saved = Handler::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->coins, 1234);
    EXPECT_EQ(saved->truckType, int(GameEnums::Truck::APACH));
    EXPECT_EQ(saved->firePointType, int(GameEnums::FirePointType::D_FPType));
    // The file stores enum values as plain numbers: 1 for the start gun in the first four slots
    // and 0 for none in the rest. The locations simply count up with the slot.
    const PlayerSerializableData::GunSlots guns{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    const PlayerSerializableData::GunSlots locations{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(saved->gunTypes, guns);
    EXPECT_EQ(saved->locationPaths, locations);
    EXPECT_EQ(saved->gunDataTypes[11], 111);
    EXPECT_EQ(saved->experience, 0);
    // Setting up a first launch also saves, but there is no session behind it, so no score may be
    // submitted.
    EXPECT_TRUE(GooglePlayServicesHandler::submissions().empty());
}

TEST_F(SaveDataTest, LaterLaunchLoadsTheRecordIntoThePlayerTruckAndCopiesItToTheShop) {
    // Only slot 2 gets values of its own; the other slots show what happens to entries left at
    // their defaults.
    PlayerSerializableData stored;
    stored.truckType = int(GameEnums::Truck::KENWORTH);
    stored.firePointType = int(GameEnums::FirePointType::DM_FPType);
    stored.gunTypes[2] = int(GameEnums::Gun::RocketLauncher2);
    stored.trackingGroups[2] = int(GameEnums::TrackingGroup::SecondTrackingGroup);
    stored.locationPaths[2] = int(GameEnums::GunLocation::MountCenter);
    // Clears the default codes first, so that slot 2 is the only one with a gun data type in the
    // file.
    stored.gunDataTypes.fill(0);
    stored.gunDataTypes[2] = int(GameEnums::GunDataType::HrHdHs);
    stored.coins = 77;
    stored.maxTraveledDistance_3Minutes = 3210;
    std::vector<std::uint8_t> bytes;
    // The writer's result is true on an error, hence ASSERT_FALSE. The bytes are kept to prove at
    // the end that the launch left the file untouched.
    ASSERT_FALSE(WriteNrbf(stored.ToNrbf(), bytes));
    Write(PathOf("player.data"), bytes);
    // Random guns in the shop make sure that the match with the authored player guns below comes
    // from the copy.
    shop->firePointData->SetAllGunsToRandom();

    GameObject* go = GameObject::Create("Assigner");
    go->SetActive(false);
    auto* assigner = go->AddComponent<PlayerDataAssigner>();
    // Differs from the stored 77, so start coins granted by mistake on a later launch would show.
    assigner->startCoins = 5000;
    assigner->playerTruckData = player;
    assigner->customizationTruckData = shop;
    go->SetActive(true);

    EXPECT_EQ(RunTime::coins, 77);
    EXPECT_EQ(RunTime::maxTraveledDistance_3Minutes, 3210);
    EXPECT_EQ(player->truckType, GameEnums::Truck::KENWORTH);
    const GunConfiguration& slot = player->firePointData->gunsConfigurations[2];
    EXPECT_EQ(slot.gunType, GameEnums::Gun::RocketLauncher2);
    EXPECT_EQ(slot.trackingGroup, GameEnums::TrackingGroup::SecondTrackingGroup);
    EXPECT_EQ(slot.gunDataType, GameEnums::GunDataType::HrHdHs);
    // A 0 where the file has no gun data code keeps the authored one.
    EXPECT_EQ(player->firePointData->gunsConfigurations[0].gunDataType, GameEnums::GunDataType::LrLdLs);
    // The shop copy was taken from the authored player truck before the load.
    EXPECT_EQ(shop->truckType, GameEnums::Truck::APACH);
    // Compared with a fresh copy of the asset, because the load has by now changed the player
    // truck, for example the gun in slot 2.
    EXPECT_EQ(shop->firePointData->gunsConfigurations,
              CopyOf("PlayerTruckData")->firePointData->gunsConfigurations);
    EXPECT_EQ(Bytes(PathOf("player.data")), bytes) << "a later launch must not rewrite the file";
    EXPECT_TRUE(LinesWith("saved data not found").empty());
}

struct RecordCase {
    // Becomes the end of the test's name, so it must be unique within the suite and free of spaces
    // and punctuation.
    const char* name;
    PlayerSessionData session;
    // The expected submissions in the order they are made; the comparison fails on a different
    // order too.
    std::vector<Submission> submissions;
    int maxDistance, maxEnemies, maxTime, max1, max3, max5;
};

class RecordTest : public SaveDataTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordTest, OnlyStrictlyBeatenRecordsChangeAndAreSubmittedWithTheSessionValue) {
    const RecordCase& c = GetParam();
    // Must come before the save, which takes the records to beat from the run-time values.
    StoreRecords();
    const PlayerSerializableData saved = SaveAndRead(c.session);
    EXPECT_EQ(GooglePlayServicesHandler::submissions(), c.submissions);
    EXPECT_EQ(saved.maxTraveledDistancePerSession, c.maxDistance);
    EXPECT_EQ(saved.maxDefeatedEnemiesPerSession, c.maxEnemies);
    EXPECT_EQ(saved.maxTraveledTimePerSession, c.maxTime);
    EXPECT_EQ(saved.maxTraveledDistance_1Minute, c.max1);
    EXPECT_EQ(saved.maxTraveledDistance_3Minutes, c.max3);
    EXPECT_EQ(saved.maxTraveledDistance_5Minutes, c.max5);
    // Signed out: asked for, nothing reported.
    for (const Submission& s : GooglePlayServicesHandler::submissions())
        EXPECT_FALSE(s.submitted);
}

// The stored records are 4000, 6, 400, 900, 2500 and 3800. A one-minute distance of 901 beats 900
// and is submitted, while equal values change nothing. A time of 900 beats 400 and is stored but
// not submitted, as play time has no leaderboard, so beating all six records gives only five
// submissions.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(
        RecordCase{"OnlyOneMinute",
                   Session(1000, 2, 70, 901, 0, 0),
                   {{901, "board-1min", false}},
                   4000,
                   6,
                   400,
                   901,
                   2500,
                   3800},
        RecordCase{
            "EqualToEveryRecord", Session(4000, 6, 400, 900, 2500, 3800), {}, 4000, 6, 400, 900, 2500, 3800},
        RecordCase{
            "EndedBeforeThreeMinutes", Session(3000, 1, 170, 800, 0, 0), {}, 4000, 6, 400, 900, 2500, 3800},
        RecordCase{"LongerOnlyInTime", Session(10, 0, 900, 5, 7, 9), {}, 4000, 6, 900, 900, 2500, 3800},
        RecordCase{"EveryRecordInOrder",
                   Session(4001, 7, 401, 901, 2501, 3801),
                   {{4001, "board-distance", false},
                    {7, "board-enemies", false},
                    {901, "board-1min", false},
                    {2501, "board-3min", false},
                    {3801, "board-5min", false}},
                   4001,
                   7,
                   401,
                   901,
                   2501,
                   3801}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, AllZeroSessionKeepsRecordsTotalsAndExperienceAndWritesTheRunTimeCoins) {
    StoreRecords();
    player->truckType = GameEnums::Truck::RUBY;
    player->firePointData->gunsConfigurations[5].gunType = GameEnums::Gun::TurretGun3_Level1;
    RunTime::coins = 900; // after a purchase
    // A session of zeros earns nothing and beats nothing, so it serves to store the current truck
    // and coins, as after a purchase.
    const PlayerSerializableData saved = SaveAndRead(PlayerSessionData(0, 0, 0));
    EXPECT_EQ(saved.coins, 900);
    EXPECT_EQ(saved.experience, 7000);
    EXPECT_EQ(saved.totalTraveledDistance, 20000);
    EXPECT_EQ(saved.totalDefeatedEnemies, 30);
    EXPECT_EQ(saved.totalTraveledTime, 3000);
    EXPECT_EQ(saved.maxTraveledDistancePerSession, 4000);
    EXPECT_EQ(saved.maxTraveledDistance_5Minutes, 3800);
    EXPECT_EQ(saved.truckType, int(GameEnums::Truck::RUBY));
    EXPECT_EQ(saved.gunTypes[5], int(GameEnums::Gun::TurretGun3_Level1));
    EXPECT_TRUE(GooglePlayServicesHandler::submissions().empty());
}

TEST_F(SaveDataTest, SessionAddsTotalsAndRewardsToTheFileButTheRunTimeCopyStaysUntilALoad) {
    StoreRecords();
    // Selects the reward row: three enemies and a distance of 1001 bring 725 coins and 650
    // experience.
    player->firePointType = GameEnums::FirePointType::DM_FPType;
    const PlayerSerializableData saved = SaveAndRead(PlayerSessionData(1001, 3, 95));
    EXPECT_EQ(saved.coins, 1500 + 725);
    EXPECT_EQ(saved.experience, 7000 + 650);
    EXPECT_EQ(saved.totalTraveledDistance, 21001);
    EXPECT_EQ(saved.totalDefeatedEnemies, 33);
    EXPECT_EQ(saved.totalTraveledTime, 3095);
    // The save leaves the run-time values as they were. Until LoadData runs, another save would
    // start from 1500 again and the 725 coins in the file would be lost.
    EXPECT_EQ(RunTime::coins, 1500);
    EXPECT_EQ(RunTime::totalTraveledDistance, 20000);
    RunTime::LoadData();
    EXPECT_EQ(RunTime::coins, 2225);
    EXPECT_EQ(RunTime::experience, 7650);
}

TEST_F(SaveDataTest, TotalsStopAtTheLargestValueInsteadOfWrapping) {
    // Leaves room for only 647 more before the int limit. The session adds 5000 to the distance
    // and as many coins, so both must stop at 2147483647.
    RunTime::totalTraveledDistance = 2147483000;
    RunTime::coins = 2147483000;
    const PlayerSerializableData saved = SaveAndRead(PlayerSessionData(5000, 0, 1));
    EXPECT_EQ(saved.totalTraveledDistance, 2147483647);
    EXPECT_EQ(saved.coins, 2147483647);
}

TEST_F(SaveDataTest, SignedInProviderReceivesTheNewRecords) {
    auto provider = std::make_unique<LocalGameServices>();
    provider->SetSignedIn(true);
    LocalGameServices* local = provider.get();
    GooglePlayServicesHandler::SetServices(std::move(provider));
    StoreRecords();
    // Only the distance beats its record, 5000 against 4000; the other values stay below theirs,
    // so exactly one report arrives.
    SaveAndRead(Session(5000, 1, 10, 0, 0, 0));
    EXPECT_EQ(local->reportedScores(), (std::vector<LocalGameServices::Report>{{5000, "board-distance"}}));
    EXPECT_EQ(LinesWith("Scores saved").size(), 1u);
}

TEST_F(SaveDataTest, FirePointWithMoreSlotsThanTheFileIsRefusedAndTheOldFileKept) {
    // A valid file has to exist first, so that the refused save has something it could damage.
    ASSERT_TRUE(Handler::SaveData(*player, PlayerSessionData(0, 0, 0)));
    const auto before = Bytes(PathOf("player.data"));
    // The file has room for twelve slots. With thirteen the save must fail before it touches the
    // file, and the log names the count.
    player->firePointData->gunsConfigurations.resize(13);
    EXPECT_FALSE(Handler::SaveData(*player, PlayerSessionData(100, 0, 0)));
    EXPECT_EQ(Bytes(PathOf("player.data")), before);
    EXPECT_EQ(LinesWith("13 gun configurations").size(), 1u);
}

TEST_F(SaveDataTest, AssignerWithoutTruckDataLogsAndLeavesTheSavedFileAlone) {
    GameObject* go = GameObject::Create("Assigner");
    go->SetActive(false);
    // The shop truck is left out on purpose. With one of the two missing, the assigner must stop
    // before it resets or saves anything.
    go->AddComponent<PlayerDataAssigner>()->playerTruckData = player;
    go->SetActive(true);
    EXPECT_EQ(LinesWith("needs playerTruckData and customizationTruckData").size(), 1u);
    // No file at all may appear, since a half-prepared one would make the next launch look like a
    // later one.
    EXPECT_TRUE(Files().empty());
}

} // namespace
} // namespace ih::test
