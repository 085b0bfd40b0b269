#pragma once
#include "../session/SessionFixture.h"

#include "game/menu/ShopCosts.h"
#include "game/menu/ShopPurchases.h"
#include "game/session/PlayerStaticDataHandler.h"

namespace ih::test {

/// The session fixture's fresh data folder and private truck copies, a first-launch save written,
/// and the shop's two authored price lists.
class ShopFixture : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        coinCosts = AssetDatabase::Load<ShopCosts>("ShopCoinCosts");
        experienceCosts = AssetDatabase::Load<ShopCosts>("ShopExperienceCosts");
        ASSERT_TRUE(coinCosts && experienceCosts);
        player->ResetData();
        shop->RewriteData(*player);
        shop->firePointData->RewriteData(*player->firePointData);
        ASSERT_TRUE(ShopPurchases::Save());
        Debug::ClearCapture();
    }

    ShopPurchases Shop() const { return ShopPurchases(coinCosts.get(), experienceCosts.get()); }
    std::int32_t Price(std::string_view item) const { return coinCosts->ItemsCost(item); }
    std::int32_t Threshold(GameEnums::FirePointType level) const {
        return experienceCosts->ItemsCost(EnumToName(level));
    }
    /// The gun configuration on `location` in the player's or the shop's truck.
    static GunConfiguration& Config(TruckData& truck, GameEnums::GunLocation location) {
        GunConfiguration* c = truck.firePointData->GetConfigOnLocation(EnumToName(location));
        EXPECT_TRUE(c);
        static GunConfiguration none;
        return c ? *c : none;
    }
    /// What the save file holds now.
    static PlayerSerializableData Saved() {
        auto saved = PlayerStaticDataHandler::LoadData();
        EXPECT_TRUE(saved);
        return saved.value_or(PlayerSerializableData{});
    }

    std::shared_ptr<ShopCosts> coinCosts, experienceCosts;
};

} // namespace ih::test
