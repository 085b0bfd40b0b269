/*
 * Follows gun and task data from authored assets to the copies that returners hand out by tag. A
 * returner is filled with pairs of asset and tag, woken with AwakeDataHolder, which builds the
 * shared copies, and then asked through GetData or GetRandomData. The holder does the waking for
 * its own three returners. Captured log lines are part of the expected results, so an extra line
 * fails a test as surely as a missing one.
 */
#include "DataWorld.h"

#include "engine/core/GameObject.h"
#include "game/data/BattleUnitData.h"
#include "game/data/CurrentSessionTaskData.h"
#include "game/data/DataReturnerBase.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunAnglesData.h"
#include "game/data/GunData.h"

#include <gmock/gmock.h>
#include <map>

namespace ih {
namespace {

using ::testing::ElementsAre;
using DataTest = test::DataWorld;

// The source path is set so that the empty path on a copy is a real difference from the authored
// asset.
std::shared_ptr<GunData> MakeGunData(const std::string& name, float rate) {
    auto d = std::make_shared<GunData>();
    d->SetName(name);
    d->SetSourcePath("authored/" + name + ".json");
    d->rateofFire = rate;
    d->battleUnit = "BulletLowDamage";
    return d;
}

TEST_F(DataTest, CopiesAreSharedPerTagAndLeaveTheAuthoredAssetUntouched) {
    auto authored = MakeGunData("TurretGun_MrHdLs", 0.5f);
    DataReturnerBase returner;
    returner.dataToHold = {{authored, "MrHdLs"}, {MakeGunData("Other", 1.f), "LrLdLs"}};
    returner.AwakeDataHolder();

    auto first = std::dynamic_pointer_cast<GunData>(returner.GetData("MrHdLs"));
    auto second = std::dynamic_pointer_cast<GunData>(returner.GetData("MrHdLs"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second) << "two guns asking for one code share one copy";
    EXPECT_NE(first, authored);
    EXPECT_EQ(first->name(), "TurretGun_MrHdLs");
    EXPECT_TRUE(first->sourcePath().empty()) << "a copy can never be saved over the authored file";
    EXPECT_FALSE(AssetDatabase::SaveAsset(*first));

    // The write goes through one pointer and is read through the other: a change to the copy
    // reaches whoever holds that tag's data, while the authored value stays 0.5.
    first->rateofFire = 0.1f;
    EXPECT_FLOAT_EQ(second->rateofFire, 0.1f);
    EXPECT_FLOAT_EQ(authored->rateofFire, 0.5f);

    // The next scene's awakening hands out fresh copies of the authored values.
    returner.AwakeDataHolder();
    auto fresh = std::dynamic_pointer_cast<GunData>(returner.GetData("MrHdLs"));
    // `first` still owns the old copy here, so the new one can't reuse its address and the pointer
    // comparison is reliable.
    EXPECT_NE(fresh, first);
    EXPECT_FLOAT_EQ(fresh->rateofFire, 0.5f);
    // This covers the refused SaveAsset as well: it returns false without logging.
    EXPECT_TRUE(Debug::captured().empty());
}

TEST_F(DataTest, AMissingTagIsLoggedAndYieldsNothing) {
    DataReturnerBase returner;
    returner.dataToHold = {{MakeGunData("A", 1.f), "LrLdLs"}};
    returner.AwakeDataHolder();
    EXPECT_EQ(returner.GetData("HrHdHs"), nullptr);
    ASSERT_EQ(Debug::captured().size(), 1u);
    EXPECT_EQ(Debug::captured()[0].text, "DataDictionary does not contain data with HrHdHs tag.");
    EXPECT_EQ(Debug::captured()[0].level, LogLevel::Error);
}

TEST_F(DataTest, RandomDataIsUniformOverTheEntries) {
    DataReturnerBase returner;
    for (auto tag : {"A", "B", "C"})
        returner.dataToHold.push_back({MakeGunData(tag, 1.f), tag});
    returner.AwakeDataHolder();
    std::map<std::string, int> counts;
    // At 30000 draws the standard deviation of a share is about 0.0027, so 0.015 leaves more than
    // five of them on either side.
    const int draws = 30000;
    for (int i = 0; i < draws; ++i)
        counts[returner.GetRandomData()->name()]++;
    // Has to come before the loop, which visits just the names that were drawn and would miss an
    // entry that came up zero times.
    ASSERT_EQ(counts.size(), 3u);
    for (auto& [tag, n] : counts)
        EXPECT_NEAR(double(n) / draws, 1.0 / 3.0, 0.015) << tag;
}

TEST_F(DataTest, AuthoringMistakesAreLoggedNotFatal) {
    auto a = MakeGunData("A", 1.f), b = MakeGunData("B", 2.f);
    DataReturnerBase returner;
    returner.SetName("Returner");
    // Index 1 repeats the tag of index 0, and index 2 has a tag without data. Both are skipped
    // with a log line naming the index, which leaves one entry in the dictionary.
    returner.dataToHold = {{a, "X"}, {b, "X"}, {nullptr, "Y"}};
    returner.AwakeDataHolder();
    EXPECT_EQ(returner.GetData("X")->name(), "A") << "a tag held twice keeps its first entry";
    EXPECT_EQ(returner.DataDictionary.size(), 1u);
    EXPECT_THAT(Logged(), ElementsAre("Returner: tag X is held twice; dataToHold[1] is ignored",
                                      "Returner: dataToHold[2] (tag Y) holds no data; the tag is left out"));

    // No entries and no waking: a random draw yields null and doesn't pick from an empty list.
    DataReturnerBase empty;
    EXPECT_EQ(empty.GetRandomData(), nullptr);
}

TEST_F(DataTest, TheHolderWakesItsReturnersInOrderAndRegistersWithData) {
    // Made on demand, the holder takes the returner assets of the same names; each fixture returner
    // holds one tag twice, so its log line marks when it woke.
    DataReturnersHolder* holder = DataReturnersHolder::Instance();
    EXPECT_EQ(Data::dataReturnersHolder(), holder);
    std::vector<std::string> woke;
    // The returner's name is the text before the first colon, as in "Returner: tag X is held
    // twice".
    for (auto& line : Logged())
        if (line.find("is held twice") != std::string::npos) woke.push_back(line.substr(0, line.find(':')));
    EXPECT_THAT(woke, ElementsAre("TurretGunDataReturner", "RocketGunDataReturner", "TaskDataReturner"));

    // Both returners are asked for the same code and give different data, since a tag counts
    // within its own returner.
    auto turret = std::dynamic_pointer_cast<GunData>(holder->TurretGunDataReturner->GetData("LrLdLs"));
    auto rocket = std::dynamic_pointer_cast<GunData>(holder->RocketGunDataReturner->GetData("LrLdLs"));
    ASSERT_TRUE(turret && rocket);
    EXPECT_EQ(turret->battleUnit, "TurretBullet");
    EXPECT_EQ(rocket->battleUnit, "RocketBullet");
    auto tasks = std::dynamic_pointer_cast<CurrentSessionTaskData>(holder->TaskDataReturner->GetRandomData());
    ASSERT_TRUE(tasks);
    ASSERT_EQ(tasks->tasks.size(), 1u);
    EXPECT_EQ(tasks->tasks[0].taskType, GameEnums::TaskType::TravelDistance);
    EXPECT_EQ(tasks->tasks[0].taskAmount, 3000);

    // The reference is weak: it goes with its scene.
    EngineLoop::Shutdown();
    EXPECT_EQ(Data::dataReturnersHolder(), nullptr);
}

TEST_F(DataTest, DataAssetsLoadFromTheirFiles) {
    auto gun = AssetDatabase::Load<GunData>("SpreadGun");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->battleUnit, "RocketStaticSmall");
    EXPECT_FLOAT_EQ(gun->rateofFire, 0.5f);
    EXPECT_FLOAT_EQ(gun->targetingSpeed, 3.f);
    EXPECT_FLOAT_EQ(gun->spreadForce, 2.5f);
    ASSERT_EQ(gun->spreadCurve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(gun->spreadCurve.keys[0].time, 0.f) << "keys are kept in time order";
    EXPECT_EQ(gun->spreadCurve.postWrapMode, CurveWrapMode::PingPong);
    EXPECT_FLOAT_EQ(gun->spreadCurve.Evaluate(1.5f), 0.f) << "half-way back from the last key";

    auto rocket = AssetDatabase::Load<BattleUnitData>("HeavyRocket");
    ASSERT_TRUE(rocket);
    // Layer names resolve through the project.json that SetUp loads, so the masks are compared by
    // name and the test doesn't depend on bit positions.
    EXPECT_EQ(rocket->interactibleWith.value, LayerMask::GetMask({"Ground", "Enemy"}));
    EXPECT_EQ(rocket->damageable.value, LayerMask::GetMask({"Enemy"}));
    EXPECT_FLOAT_EQ(rocket->damage, 1500.f);
    EXPECT_FLOAT_EQ(rocket->damageRadius, 6.f);
    EXPECT_EQ(rocket->battleType, GameEnums::BattleType::Tracking);

    auto angles = AssetDatabase::Load<GunAnglesData>("WideAngles");
    ASSERT_TRUE(angles);
    EXPECT_EQ(angles->HeadHolderMaxAngle, 90);
    EXPECT_EQ(angles->HeadMaxAngle, 60) << "fields not authored keep the defaults";
    EXPECT_EQ(angles->HeadMinAngle, -20);
    EXPECT_EQ(angles->StartDirectionAngle, 0);
    // Lower-case names are the class-wide defaults, upper-case ones the fields of a single asset.
    // WideAngles holds 90 where the default is 180, and loading it leaves the default alone.
    GunAnglesData defaults;
    EXPECT_EQ(defaults.HeadHolderMaxAngle, GunAnglesData::headHolderMaxAngle);
    EXPECT_EQ(GunAnglesData::headHolderMaxAngle, 180);
    EXPECT_TRUE(Debug::captured().empty());
}

} // namespace
} // namespace ih
