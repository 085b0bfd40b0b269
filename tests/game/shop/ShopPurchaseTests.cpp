/*
 * Exercises the shop's rules at two depths. The ShopRulesTest cases call static functions of
 * ShopPurchases and need no fixture. The ShopFixture cases make real purchases: coins and
 * experience are static fields of RunTime, so a test sets them first, buys through the object from
 * Shop(), then compares the counters, the truck copies of player and shop, and the save file. A
 * sale should leave these in agreement, and a refusal should leave them as they were.
 */
#include "ShopFixture.h"

#include <functional>

namespace ih::test {
namespace {

using F = GameEnums::FirePointType;
using G = GameEnums::Gun;
using L = GameEnums::GunLocation;
using T = GameEnums::GunDataType;
using RunTime = PlayerStaticRunTimeData;

TEST(ShopRulesTest, LevelsFollowTheirPathAndEverythingElseLeadsToTheTop) {
    // The first four rows walk the path D, DM, DMP, DCMP, whose last step leads to itself. The
    // other four levels lie off that path: they have no text and jump straight to DCMP.
    const struct {
        F current, next;
        const char* text;
    } cases[] = {{F::D_FPType, F::DM_FPType, "1"},    {F::DM_FPType, F::DMP_FPType, "2"},
                 {F::DMP_FPType, F::DCMP_FPType, "3"}, {F::DCMP_FPType, F::DCMP_FPType, "Max"},
                 {F::DP_FPType, F::DCMP_FPType, ""},   {F::DC_FPType, F::DCMP_FPType, ""},
                 {F::DCM_FPType, F::DCMP_FPType, ""},  {F::DCP_FPType, F::DCMP_FPType, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(ShopPurchases::NextLevel(c.current), c.next) << EnumToName(c.current);
        EXPECT_EQ(ShopPurchases::LevelText(c.current), c.text) << EnumToName(c.current);
    }
}

TEST(ShopRulesTest, ModelsAreOfferedInOrderAndWrap) {
    // From a fresh menu the first press offers FLATNOSE and the eighth APACH.
    int truck = 0;
    // Each result is fed back in as the next input, as repeated presses would do. Starting at 0,
    // the eighth press returns to 0 and the ninth gives 1 again.
    std::vector<int> trucks;
    for (int i = 0; i < 9; ++i)
        trucks.push_back(truck = ShopPurchases::NextTruckIndex(truck));
    EXPECT_EQ(trucks, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1}));
    // Guns never offer None: after RocketLauncher2 comes TurretGun1_Level0.
    int gun = 0;
    std::vector<G> guns;
    for (int i = 0; i < 9; ++i)
        guns.push_back(G(gun = ShopPurchases::NextGunIndex(gun)));
    // The ninth press has to offer the same gun as the first, which shows the wrap skipping None.
    EXPECT_EQ(guns.front(), G::TurretGun1_Level0);
    EXPECT_EQ(guns[7], G::RocketLauncher2);
    EXPECT_EQ(guns[8], G::TurretGun1_Level0);
}

TEST(ShopRulesTest, EachStatCostsAThousandThenFifteenHundredThenIsAtMax) {
    // A code names three levels, for rate of fire, damage and targeting speed, each L, M or H. An
    // upgrade raises one letter and keeps the other two: Damage on LrMdHs gives LrHdHs. The price
    // follows the letter being raised, 1000 from L and 1500 from M, whatever the other stats are.
    const struct {
        T current;
        GunStat stat;
        bool atTop;
        T next;
        int price;
        const char* text;
    } cases[] = {
        {T::LrLdLs, GunStat::RateOfFire, false, T::MrLdLs, 1000, "+ (1000 $)"},
        {T::MrLdLs, GunStat::RateOfFire, false, T::HrLdLs, 1500, "+ (1500 $)"},
        {T::HrLdLs, GunStat::RateOfFire, true, T::HrLdLs, 0, "max"},
        {T::LrLdLs, GunStat::Damage, false, T::LrMdLs, 1000, "+ (1000 $)"},
        {T::LrMdHs, GunStat::Damage, false, T::LrHdHs, 1500, "+ (1500 $)"},
        {T::HrHdLs, GunStat::Damage, true, T::HrHdLs, 0, "max"},
        {T::HrHdLs, GunStat::TargetingSpeed, false, T::HrHdMs, 1000, "+ (1000 $)"},
        {T::LrLdMs, GunStat::TargetingSpeed, false, T::LrLdHs, 1500, "+ (1500 $)"},
        {T::HrHdHs, GunStat::TargetingSpeed, true, T::HrHdHs, 0, "max"},
        // Not a gun data code (an empty slot of an old save): nothing to buy.
        {T(0), GunStat::RateOfFire, true, T(0), 0, "max"},
    };
    for (const auto& c : cases) {
        const GunUpgrade up = ShopPurchases::NextUpgrade(c.current, c.stat);
        EXPECT_EQ(up.atTop, c.atTop) << int(c.current) << " stat " << int(c.stat);
        // At the top only the flag, price and text are checked; the next code in those rows is a
        // filler that nothing compares.
        if (!c.atTop) {
            EXPECT_EQ(up.next, c.next) << int(c.current);
        }
        EXPECT_EQ(up.price, c.price) << int(c.current);
        EXPECT_EQ(ShopPurchases::UpgradePriceText(c.current, c.stat), c.text) << int(c.current);
    }
}

TEST_F(ShopFixture, AGunTakenFrom111To333PaysAThousandAndFifteenHundredPerStat) {
    // Three stats at 2500 each cost 7500, so 500 coins must remain. That is still less than any
    // upgrade costs, yet the last press must report Unavailable rather than NotEnoughCoins.
    RunTime::coins = 8000;
    ShopPurchases rules = Shop();
    for (GunStat stat : {GunStat::RateOfFire, GunStat::Damage, GunStat::TargetingSpeed}) {
        EXPECT_EQ(rules.UpgradeStat(L::DoorsRight, stat), PurchaseResult::Bought);
        EXPECT_EQ(rules.UpgradeStat(L::DoorsRight, stat), PurchaseResult::Bought);
        // The third press finds the stat at its top: nothing is charged.
        EXPECT_EQ(rules.UpgradeStat(L::DoorsRight, stat), PurchaseResult::Unavailable);
    }
    EXPECT_EQ(RunTime::coins, 8000 - 3 * (1000 + 1500));
    EXPECT_EQ(Config(*player, L::DoorsRight).gunDataType, T::HrHdHs);
    EXPECT_EQ(Config(*shop, L::DoorsRight).gunDataType, T::HrHdHs);
    // The neighbouring gun point keeps its starting code, so an upgrade reaches only the location
    // it names.
    EXPECT_EQ(Config(*player, L::DoorsLeft).gunDataType, T::LrLdLs);
    // The save stores the code as a three-digit number, one digit for each stat, so 333 is all
    // three at their top.
    EXPECT_EQ(Saved().gunDataTypes[0], 333);
    EXPECT_EQ(Saved().coins, 500);
}

TEST_F(ShopFixture, ABoughtGunStartsAt111AndTheSameModelIsChargedAgain) {
    // Both copies start above the lowest code; otherwise the reset to LrLdLs would not be visible.
    Config(*player, L::MountCenter).gunDataType = T::HrMdLs;
    Config(*shop, L::MountCenter).gunDataType = T::HrMdLs;
    const std::int32_t price = Price("TurretGun1_Level0");
    // Enough for exactly two purchases with 5 left over. If the second one were free, the
    // remainder would be price + 5.
    RunTime::coins = 2 * price + 5;
    ShopPurchases rules = Shop();
    // MountCenter already carries TurretGun1_Level0.
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(rules.BuyGun(L::MountCenter, G::TurretGun1_Level0), PurchaseResult::Bought);
        EXPECT_EQ(Config(*player, L::MountCenter).gunDataType, T::LrLdLs);
        EXPECT_EQ(Config(*shop, L::MountCenter).gunDataType, T::LrLdLs);
    }
    EXPECT_EQ(RunTime::coins, 5);
    // An empty gun point takes the new model; the save holds it at its slot.
    RunTime::coins = Price("RocketLauncher2");
    ASSERT_EQ(rules.BuyGun(L::PlatformLeft, G::RocketLauncher2), PurchaseResult::Bought);
    EXPECT_EQ(Config(*player, L::PlatformLeft).gunType, G::RocketLauncher2);
    EXPECT_EQ(Config(*shop, L::PlatformLeft).gunType, G::RocketLauncher2);
    EXPECT_EQ(RunTime::coins, 0);
    const PlayerSerializableData saved = Saved();
    // The save arrays are indexed by the numeric value of the gun location.
    EXPECT_EQ(saved.gunTypes[size_t(L::PlatformLeft)], int(G::RocketLauncher2));
    // This value comes from the earlier purchases in the loop and must survive the save made for
    // PlatformLeft.
    EXPECT_EQ(saved.gunDataTypes[size_t(L::MountCenter)], 111);
    EXPECT_EQ(saved.coins, 0);
}

TEST_F(ShopFixture, TrucksAreBoughtFromTheShopCopyAndTheDrivenModelIsChargedAgain) {
    // The sum covers two APACH and one GMC with nothing to spare, so a missed or doubled charge
    // shows up in the balance. A fresh player already drives APACH, which makes both of its
    // purchases repeats.
    RunTime::coins = Price("GMC") + 2 * Price("APACH");
    RunTime::experience = 1234;
    ShopPurchases rules = Shop();
    ASSERT_EQ(rules.BuyTruck(GameEnums::Truck::APACH), PurchaseResult::Bought);
    ASSERT_EQ(rules.BuyTruck(GameEnums::Truck::APACH), PurchaseResult::Bought);
    EXPECT_EQ(RunTime::coins, Price("GMC"));
    ASSERT_EQ(rules.BuyTruck(GameEnums::Truck::GMC), PurchaseResult::Bought);
    EXPECT_EQ(player->truckType, GameEnums::Truck::GMC);
    EXPECT_EQ(player->firePointType, F::D_FPType);
    EXPECT_EQ(RunTime::coins, 0);
    // Buying a truck spends coins only; experience stays the same in memory and in the save.
    EXPECT_EQ(RunTime::experience, 1234);
    EXPECT_EQ(Saved().truckType, int(GameEnums::Truck::GMC));
    EXPECT_EQ(Saved().experience, 1234);
}

TEST_F(ShopFixture, EqualExperienceBuysTheLevelWithoutTheMessageAndOnePointMoreGetsIt) {
    ShopPurchases rules = Shop();
    RunTime::coins = Price("DM_FPType");
    // The two checks treat the threshold differently. CanImproveTruck needs more than the
    // threshold, while BuyFirePoint accepts exactly that amount. If the threshold were 100, then
    // 100 would buy the level without the message, and 101 would bring the message too.
    RunTime::experience = Threshold(F::DM_FPType);
    EXPECT_FALSE(rules.CanImproveTruck());
    RunTime::experience += 1;
    EXPECT_TRUE(rules.CanImproveTruck());
    RunTime::experience -= 1;
    ASSERT_EQ(rules.BuyFirePoint(F::DM_FPType), PurchaseResult::Bought);
    EXPECT_EQ(player->firePointType, F::DM_FPType);
    EXPECT_EQ(player->truckType, GameEnums::Truck::APACH);
    EXPECT_EQ(RunTime::coins, 0);
    // Experience is a condition for the level and not a payment, so it is not reduced.
    EXPECT_EQ(RunTime::experience, Threshold(F::DM_FPType));
    EXPECT_EQ(Saved().firePointType, int(F::DM_FPType));
    EXPECT_EQ(Saved().experience, Threshold(F::DM_FPType));
}

TEST_F(ShopFixture, TheTopLevelIsOfferedAgainAndChargedAgainChangingNothingElse) {
    // Both copies are set to the same state, so the purchase does not start from two trucks that
    // disagree.
    player->firePointType = shop->firePointType = F::DCMP_FPType;
    player->truckType = shop->truckType = GameEnums::Truck::RUBY;
    // One point above the threshold, because the message needs strictly more than the threshold.
    RunTime::experience = Threshold(F::DCMP_FPType) + 1;
    RunTime::coins = Price("DCMP_FPType") + 7;
    ShopPurchases rules = Shop();
    // The message depends on experience only, at the top level too.
    EXPECT_TRUE(rules.CanImproveTruck());
    const F next = ShopPurchases::NextLevel(player->firePointType);
    EXPECT_EQ(next, F::DCMP_FPType);
    // A copy of the vector, taken before the purchase so that the later comparison is with the old
    // guns.
    const std::vector<GunConfiguration> guns = player->firePointData->gunsConfigurations;
    ASSERT_EQ(rules.BuyFirePoint(next), PurchaseResult::Bought);
    EXPECT_EQ(RunTime::coins, 7);
    EXPECT_EQ(player->firePointType, F::DCMP_FPType);
    EXPECT_EQ(player->truckType, GameEnums::Truck::RUBY);
    EXPECT_EQ(player->firePointData->gunsConfigurations, guns);
}

// Every way a purchase can fail, each from a state it just cannot afford.
TEST_F(ShopFixture, AFailedPurchaseChangesNoCoinsNoDataAndNoSave) {
    // The expected results also fix the order of the checks: with neither experience nor coins,
    // the level reports NotEnoughExperience. The coin rows stop one short of the price, such as
    // 999 for an upgrade of 1000. The two rows with 1 << 30 coins show that wealth replaces
    // neither experience nor a gun.
    const struct {
        const char* what;
        std::int32_t coins, experience;
        PurchaseResult expected;
        // Takes the shop as an argument because the loop builds a new one for each row.
        std::function<PurchaseResult(ShopPurchases&)> buy;
    } cases[] = {
        {"truck", Price("ZIL") - 1, 0, PurchaseResult::NotEnoughCoins,
         [](ShopPurchases& s) { return s.BuyTruck(GameEnums::Truck::ZIL); }},
        {"level without experience, rich", 1 << 30, Threshold(F::DM_FPType) - 1,
         PurchaseResult::NotEnoughExperience, [](ShopPurchases& s) { return s.BuyFirePoint(F::DM_FPType); }},
        {"level without experience or coins", 0, 0, PurchaseResult::NotEnoughExperience,
         [](ShopPurchases& s) { return s.BuyFirePoint(F::DM_FPType); }},
        {"level without coins", Price("DM_FPType") - 1, Threshold(F::DM_FPType),
         PurchaseResult::NotEnoughCoins, [](ShopPurchases& s) { return s.BuyFirePoint(F::DM_FPType); }},
        {"gun", Price("RocketLauncher1") - 1, 0, PurchaseResult::NotEnoughCoins,
         [](ShopPurchases& s) { return s.BuyGun(L::DoorsLeft, G::RocketLauncher1); }},
        {"upgrade", 999, 0, PurchaseResult::NotEnoughCoins,
         [](ShopPurchases& s) { return s.UpgradeStat(L::DoorsLeft, GunStat::Damage); }},
        {"upgrade of an empty gun point", 1 << 30, 0, PurchaseResult::Unavailable,
         [](ShopPurchases& s) { return s.UpgradeStat(L::BodyBack, GunStat::Damage); }},
    };
    // The rows share one fixture and its truck data, so each row relies on the earlier ones having
    // changed nothing.
    for (const auto& c : cases) {
        RunTime::coins = c.coins;
        RunTime::experience = c.experience;
        // The counters above were set in memory only; the file still holds what SetUp saved, and
        // it must stay identical byte for byte.
        const std::vector<std::uint8_t> before = Bytes(PathOf("player.data"));
        const std::vector<GunConfiguration> ownGuns = player->firePointData->gunsConfigurations;
        const std::vector<GunConfiguration> shopGuns = shop->firePointData->gunsConfigurations;
        ShopPurchases rules = Shop();
        EXPECT_EQ(c.buy(rules), c.expected) << c.what;
        EXPECT_EQ(RunTime::coins, c.coins) << c.what;
        EXPECT_EQ(RunTime::experience, c.experience) << c.what;
        // APACH and D_FPType are the values a fresh save starts with, in both copies.
        EXPECT_EQ(player->truckType, GameEnums::Truck::APACH) << c.what;
        EXPECT_EQ(shop->truckType, GameEnums::Truck::APACH) << c.what;
        EXPECT_EQ(player->firePointType, F::D_FPType) << c.what;
        EXPECT_EQ(shop->firePointType, F::D_FPType) << c.what;
        EXPECT_EQ(player->firePointData->gunsConfigurations, ownGuns) << c.what;
        EXPECT_EQ(shop->firePointData->gunsConfigurations, shopGuns) << c.what;
        EXPECT_EQ(Bytes(PathOf("player.data")), before) << c.what;
    }
}

TEST_F(ShopFixture, WithoutTruckDataNothingIsSoldAndTheFileIsKept) {
    const std::vector<std::uint8_t> before = Bytes(PathOf("player.data"));
    RunTime::playerTruckData.reset();
    // Far more than the prices asked, so a lack of coins cannot be the reason for the refusal.
    RunTime::coins = 1 << 30;
    ShopPurchases rules = Shop();
    EXPECT_EQ(rules.BuyTruck(GameEnums::Truck::GAZ), PurchaseResult::Unavailable);
    EXPECT_EQ(rules.BuyGun(L::DoorsLeft, G::RocketLauncher1), PurchaseResult::Unavailable);
    EXPECT_EQ(RunTime::coins, 1 << 30);
    // A save attempted without truck data must not overwrite the player's existing progress.
    EXPECT_EQ(Bytes(PathOf("player.data")), before);
    // The refusal must also leave a line in the log.
    EXPECT_FALSE(LinesWith("no player and customization truck data").empty());
}

} // namespace
} // namespace ih::test
