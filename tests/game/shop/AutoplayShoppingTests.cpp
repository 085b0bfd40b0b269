#include "ShopFixture.h"

#include "game/menu/AutoplayShopping.h"

namespace ih::test {
namespace {

using F = GameEnums::FirePointType;
using G = GameEnums::Gun;
using L = GameEnums::GunLocation;
using RunTime = PlayerStaticRunTimeData;

// The gun points of a first-level APACH: its doors and its body's two.
const std::vector<L> kLevelOnePoints = {L::DoorsRight, L::DoorsLeft, L::BodyRight, L::BodyLeft};

class AutoplayShoppingTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        AutoplayShopping::Clear();
    }
    void TearDown() override {
        AutoplayShopping::Clear();
        ShopFixture::TearDown();
    }
    std::optional<AutoplayShopping::Purchase> Visit() {
        ShopPurchases rules = Shop();
        return AutoplayShopping::Visit(rules, kLevelOnePoints);
    }
};

TEST_F(AutoplayShoppingTest, TheLevelComesFirstWhenExperienceAndCoinsAllow) {
    RunTime::experience = Threshold(F::DM_FPType);
    RunTime::coins = Price("DM_FPType") + Price("RocketLauncher2");
    auto bought = Visit();
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->item, "DM_FPType");
    EXPECT_EQ(bought->price, Price("DM_FPType"));
    EXPECT_EQ(bought->coinsAfter, Price("RocketLauncher2"));
    EXPECT_EQ(player->firePointType, F::DM_FPType);
}

TEST_F(AutoplayShoppingTest, WithoutTheLevelTheDearestAffordableGunGoesOnTheFirstEmptyPoint) {
    // Experience short of the level: coins go to a gun instead.
    RunTime::experience = Threshold(F::DM_FPType) - 1;
    RunTime::coins = Price("TurretGun2_Level0") + 10;
    auto bought = Visit();
    ASSERT_TRUE(bought);
    ASSERT_LE(Price("TurretGun1_Level1"), Price("TurretGun2_Level0"));
    EXPECT_EQ(bought->location, "BodyRight");
    EXPECT_EQ(Config(*player, L::BodyRight).gunType, EnumFromName<G>(bought->item).value());
    EXPECT_LE(bought->price, Price("TurretGun2_Level0"));
    EXPECT_EQ(RunTime::coins, bought->coinsAfter);
    EXPECT_EQ(bought->coinsAfter, Price("TurretGun2_Level0") + 10 - bought->price);
}

TEST_F(AutoplayShoppingTest, WithNoGunAffordableTheCheapestUpgradeIsBought) {
    RunTime::coins = 1200;
    auto bought = Visit();
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->item, "Upgrade");
    EXPECT_EQ(bought->location, "DoorsRight");
    EXPECT_EQ(bought->gunDataType, 211);
    EXPECT_EQ(bought->coinsAfter, 200);
    // Next time the cheapest is a first level elsewhere, not the 1500 second level.
    RunTime::coins = 1000;
    bought = Visit();
    ASSERT_TRUE(bought);
    EXPECT_EQ(bought->location, "DoorsRight");
    EXPECT_EQ(bought->gunDataType, 221);
    RunTime::coins = 999;
    EXPECT_FALSE(Visit());
    EXPECT_EQ(RunTime::coins, 999);
}

TEST_F(AutoplayShoppingTest, TheLedgerBalancesSessionsAgainstPurchases) {
    RunTime::coins = 1000;
    AutoplayShopping::ArriveInMenu(); // start of the run
    Visit();                          // an upgrade: 1000
    AutoplayShopping::LeaveForChase();
    // A session pays 5000 and adds to the totals, as the save read back at the menu shows.
    RunTime::coins += 5000;
    RunTime::totalTraveledTime += 300;
    RunTime::totalTraveledDistance += 4000;
    RunTime::totalDefeatedEnemies += 12;
    AutoplayShopping::ArriveInMenu();
    // Re-entering the menu without a chase books no session.
    AutoplayShopping::ArriveInMenu();
    ASSERT_EQ(AutoplayShopping::sessions().size(), 1u);
    const auto& s = AutoplayShopping::sessions()[0];
    EXPECT_EQ(s.coinsBefore, 0);
    EXPECT_EQ(s.coinsAfter, 5000);
    EXPECT_EQ(s.seconds, 300);
    EXPECT_EQ(s.metres, 4000);
    EXPECT_EQ(s.enemies, 12);
    ASSERT_EQ(AutoplayShopping::purchases().size(), 1u);
    std::int64_t earned = 0, spent = 0;
    for (const auto& x : AutoplayShopping::sessions())
        earned += x.coinsAfter - x.coinsBefore;
    for (const auto& p : AutoplayShopping::purchases())
        spent += p.price;
    EXPECT_EQ(1000 + earned - spent, RunTime::coins);
}

// A video watched in the menu after the purchase pays coins that are neither the next session's
// earnings nor lost from the balance.
TEST_F(AutoplayShoppingTest, ARewardInTheMenuIsBookedApartFromTheNextSession) {
    RunTime::coins = 1000;
    AutoplayShopping::ArriveInMenu();
    Visit(); // an upgrade: 1000
    AutoplayShopping::LeaveForChase();
    for (int i = 0; i < 2; ++i) {
        RunTime::coins += 25; // paid and saved by the advertising handler
        AutoplayShopping::BookReward(25);
    }
    RunTime::coins += 5000;
    RunTime::totalTraveledTime += 300;
    AutoplayShopping::ArriveInMenu();
    ASSERT_EQ(AutoplayShopping::sessions().size(), 1u);
    EXPECT_EQ(AutoplayShopping::sessions()[0].coinsBefore, 50);
    EXPECT_EQ(AutoplayShopping::sessions()[0].coinsAfter, 5050);
    EXPECT_EQ(AutoplayShopping::rewards(), (std::vector<std::int32_t>{25, 25}));
    EXPECT_EQ(1000 + 5000 + 50 - 1000, RunTime::coins);
}

} // namespace
} // namespace ih::test
