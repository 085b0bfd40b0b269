/*
 * Tunes a list of gun data assets by position. An asset's index picks its code, the code's three
 * digits pick rate of fire, battle unit and targeting speed from the tuner's low, medium and high
 * values, and the returner's list is refilled with the assets under those codes. The tests cover
 * the tuned values and log, the inputs that are refused, and a round trip through files on disk.
 */
#include "DataWorld.h"

#include "game/data/GunDataTuner.h"
#include "game/framework/GameEnums.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ih {
namespace {

using ::testing::ElementsAre;
using TunerTest = test::DataWorld;

// Builds a tuner with `count` assets whose battle unit is still empty, so a test can tell an
// untouched asset by "". The spread fields get values of their own to show that tuning leaves them
// alone.
GunDataTuner MakeTuner(int count) {
    GunDataTuner t;
    t.SetName("Tuner");
    t.gunDataReturner = std::make_shared<DataReturnerBase>();
    for (int i = 0; i < count; ++i) {
        auto d = std::make_shared<GunData>();
        // The index wraps at 27, so a 28th asset, needed for the refusal test, takes the first
        // code's name and doesn't read past the table.
        d->SetName("TurretGun_" + std::string(EnumToName(GunDataTypesByValue()[size_t(i % 27)])));
        d->spreadCurve = AnimationCurve::Linear(0, 0, 1, 1);
        d->spreadForce = 4.f;
        t.datas.push_back(d);
    }
    t.HighDamageBattleUnitName = "High";
    t.MediumDamageBattleUnitName = "Medium";
    t.LowDamageBattleUnitName = "Low";
    // The three values of each setting differ, so a mix-up of levels would show in the results.
    t.highRateOfFireValue = 0.1f, t.mediumRateOfFireValue = 0.2f, t.lowRateOfFireValue = 0.3f;
    t.highTargetingSpeedValue = 9.f, t.mediumTargetingSpeedValue = 6.f, t.lowTargetingSpeedValue = 3.f;
    return t;
}

TEST_F(TunerTest, EachAssetIsTunedFromTheDigitsOfItsCode) {
    GunDataTuner tuner = MakeTuner(27);
    ASSERT_TRUE(tuner.SetUpDatas());

    // The codes count up in base 3 with digits 1 to 3: index 5 is 012 in base 3, which gives 123,
    // so low rate (0.3), medium damage and high targeting speed (9). Index 26 is 222, which gives
    // 333.
    const GunData& fifth = *tuner.datas[5]; // LrMdHs = 123
    EXPECT_FLOAT_EQ(fifth.rateofFire, 0.3f);
    EXPECT_EQ(fifth.battleUnit, "Medium");
    EXPECT_FLOAT_EQ(fifth.targetingSpeed, 9.f);
    EXPECT_FLOAT_EQ(fifth.spreadForce, 4.f) << "the spread is left as authored";
    EXPECT_FLOAT_EQ(fifth.spreadCurve.Evaluate(0.5f), 0.5f);
    const GunData& last = *tuner.datas[26]; // HrHdHs
    EXPECT_FLOAT_EQ(last.rateofFire, 0.1f);
    EXPECT_EQ(last.battleUnit, "High");
    EXPECT_FLOAT_EQ(tuner.datas[0]->targetingSpeed, 3.f);

    // Five lines per asset, in order; index 5 starts at line 25.
    auto lines = Logged();
    ASSERT_EQ(lines.size(), 27u * 5u);
    EXPECT_THAT(std::vector<std::string>(lines.begin() + 25, lines.begin() + 30),
                ElementsAre("Name of data = TurretGun_LrMdHs and it would be LrMdHs",
                            "dataType value = 123 and it would be LrMdHs123", "<color=red> 1 </color>",
                            "<color=red> 2 </color>", "<color=red> 3 </color>"));

    // The returner lists every asset, tagged by the code it was tuned as.
    auto& list = tuner.gunDataReturner->dataToHold;
    ASSERT_EQ(list.size(), 27u);
    EXPECT_EQ(list[5].tag, "LrMdHs");
    // The list holds the very asset that was tuned, by pointer; copies are made later, when the
    // returner wakes.
    EXPECT_EQ(list[5].data, tuner.datas[5]);
    EXPECT_EQ(list[26].tag, "HrHdHs");
}

TEST_F(TunerTest, TooManyOrEmptyEntriesChangeNothing) {
    GunDataTuner tooMany = MakeTuner(28);
    // This entry must outlive the refusal, which shows that the count is checked before the
    // returner's list is rebuilt.
    tooMany.gunDataReturner->dataToHold.push_back({tooMany.datas[0], "kept"});
    EXPECT_FALSE(tooMany.SetUpDatas());
    EXPECT_EQ(tooMany.datas[0]->battleUnit, "");
    ASSERT_EQ(tooMany.gunDataReturner->dataToHold.size(), 1u);

    GunDataTuner holed = MakeTuner(3);
    // The gap sits behind a valid asset: datas[0] staying untouched shows that the whole list is
    // checked before the first asset is changed.
    holed.datas[1] = nullptr;
    EXPECT_FALSE(holed.SetUpDatas());
    EXPECT_EQ(holed.datas[0]->battleUnit, "");

    GunDataTuner orphan = MakeTuner(3);
    orphan.gunDataReturner = nullptr;
    EXPECT_FALSE(orphan.SetUpDataReturner());
    EXPECT_THAT(Logged(), ElementsAre("Tuner: datas holds 28 assets, at most 27 (one per gun data code)",
                                      "Tuner: datas[1] is empty", "Tuner: gunDataReturner is not set"));
}

// The design-time round trip: tune, write the files, read them back as play will.
TEST_F(TunerTest, TunedAssetsAndTheReturnerAreWrittenToTheirFiles) {
    // The process id keeps test runs going on at the same time out of each other's directory;
    // remove_all clears what an earlier process with the same id may have left.
    fs::path dir = fs::temp_directory_path() / ("ironhaul-tuner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    auto write = [&](const std::string& name, const nlohmann::json& j) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything loads it.
        std::ofstream(dir / "data" / (name + ".json")) << j.dump(2);
    };
    nlohmann::json datas = nlohmann::json::array();
    for (auto code : GunDataTypesByValue()) {
        std::string name = "G_" + std::string(EnumToName(code));
        write(name, {{"type", "GunData"}, {"spreadForce", 2}});
        datas.push_back(name);
    }
    // The list starts empty, so the 27 entries read back later can have come just from the saved
    // returner.
    write("R", {{"type", "DataReturnerBase"}, {"dataToHold", nlohmann::json::array()}});
    // Sets the values that LrMdHs reads: low rate 0.9, medium unit M and high speed 8.
    write("T", {{"type", "GunDataTuner"},
                {"gunDataReturner", "R"},
                {"datas", datas},
                {"LowDamageBattleUnitName", "L"},
                {"MediumDamageBattleUnitName", "M"},
                {"HighDamageBattleUnitName", "H"},
                {"lowRateOfFireValue", 0.9},
                {"highTargetingSpeedValue", 8}});
    AssetDatabase::SetRoot(dir.string());
    auto tuner = AssetDatabase::Load<GunDataTuner>("T");
    ASSERT_TRUE(tuner);
    ASSERT_TRUE(tuner->SetUpDatas());
    // Tuning changes the assets in memory; each one, and the returner with its list, needs a save
    // of its own to reach its file.
    for (auto& d : tuner->datas)
        ASSERT_TRUE(AssetDatabase::SaveAsset(*d));
    ASSERT_TRUE(AssetDatabase::SaveAsset(*tuner->gunDataReturner));

    AssetDatabase::SetRoot(dir.string()); // forget the cache: read what was written
    auto returner = AssetDatabase::Load<DataReturnerBase>("R");
    ASSERT_TRUE(returner);
    ASSERT_EQ(returner->dataToHold.size(), 27u);
    returner->AwakeDataHolder();
    auto fifth = std::dynamic_pointer_cast<GunData>(returner->GetData("LrMdHs"));
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->name(), "G_LrMdHs");
    EXPECT_FLOAT_EQ(fifth->rateofFire, 0.9f);
    EXPECT_EQ(fifth->battleUnit, "M");
    EXPECT_FLOAT_EQ(fifth->targetingSpeed, 8.f);
    // Authored as 2 and not tuned, so saving has to write back the fields that tuning passes over.
    EXPECT_FLOAT_EQ(fifth->spreadForce, 2.f);
    fs::remove_all(dir);
}

} // namespace
} // namespace ih
