/*
 * Checks price lookup in ShopCosts, first on small lists built in the test, then on the two lists
 * that ShopFixture loads. The small lists pin down how names match and what a missing name returns
 * and logs; the loaded ones are checked for gaps and for rising level costs.
 */
#include "ShopFixture.h"

namespace ih::test {
namespace {

using Item = GameEnums::ShopItemType;

ShopCosts List(std::vector<ShopCosts::ItemType> groups) {
    ShopCosts costs;
    costs.itemsInShop = std::move(groups);
    return costs;
}

TEST(ShopCostsTest, FirstExactMatchAcrossGroupsWins) {
    // ZIL stands in both groups, at 700 and at 1, so getting 700 shows that the earlier group
    // wins. RocketLauncher1 is found only by going on to the second group.
    const ShopCosts costs = List({{Item::Truck, {{"GAZ", 300}, {"ZIL", 700}}},
                                  {Item::Gun, {{"ZIL", 1}, {"RocketLauncher1", 900}}}});
    EXPECT_EQ(costs.ItemsCost("ZIL"), 700);
    EXPECT_EQ(costs.ItemsCost("RocketLauncher1"), 900);
    EXPECT_TRUE(costs.Contains("GAZ"));
    EXPECT_FALSE(costs.Contains("gaz"));
}

TEST(ShopCostsTest, AMissingItemIsFreeWithTheDeveloperLine) {
    Debug::SetEchoToStderr(false);
    Debug::ClearCapture();
    const ShopCosts costs = List({{Item::Truck, {{"GAZ", 300}}}});
    for (const char* missing : {"gaz", "GAZ ", "", "DM_FPType"}) {
        // Emptied for each name, so that index 0 below is the line this lookup logged.
        Debug::ClearCapture();
        EXPECT_EQ(costs.ItemsCost(missing), 0) << missing;
        ASSERT_EQ(Debug::captured().size(), 1u) << missing;
        EXPECT_EQ(Debug::captured()[0].text,
                  std::string("<color=red> Shop does not contain ") + missing + " </color>");
    }
    Debug::SetEchoToStderr(true);
}

TEST_F(ShopFixture, TheAuthoredListsPriceEveryTruckLevelAndGun) {
    for (const auto& m : EnumMembers<GameEnums::Truck>())
        EXPECT_TRUE(coinCosts->Contains(m.name)) << m.name;
    for (const auto& m : EnumMembers<GameEnums::Gun>())
        if (m.value != GameEnums::Gun::None) {
            EXPECT_TRUE(coinCosts->Contains(m.name)) << m.name;
        }
    using F = GameEnums::FirePointType;
    // Starting from zero also requires the first level's threshold and price to be positive.
    std::int32_t lastThreshold = 0, lastPrice = 0;
    for (F level : {F::DM_FPType, F::DMP_FPType, F::DCMP_FPType}) {
        ASSERT_TRUE(coinCosts->Contains(EnumToName(level))) << EnumToName(level);
        ASSERT_TRUE(experienceCosts->Contains(EnumToName(level))) << EnumToName(level);
        // Each level asks more of the player than the one before.
        EXPECT_GT(Threshold(level), lastThreshold) << EnumToName(level);
        EXPECT_GT(Price(EnumToName(level)), lastPrice) << EnumToName(level);
        lastThreshold = Threshold(level);
        lastPrice = Price(EnumToName(level));
    }
    EXPECT_FALSE(coinCosts->notes.empty());
    // Price and Threshold log this line for a missing name, so none of their lookups missed.
    EXPECT_TRUE(LinesWith("Shop does not contain").empty());
}

} // namespace
} // namespace ih::test
