/*
 * Applies the shop's rules to the run-time player data: what comes next, what it costs, and the
 * purchase itself. Each purchase first checks that its data exists, then compares coins (and
 * experience for fire-point levels), and only then writes the truck data and calls Charge, which
 * takes the coins and saves. That order lets a refusal leave everything unchanged and puts the new
 * item in place before the save. The next-item and price helpers are static and touch no player
 * data.
 */
#include "game/menu/ShopPurchases.h"

#include "engine/core/Debug.h"
#include "game/menu/ShopCosts.h"
#include "game/session/PlayerSessionData.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

#include <fmt/format.h>

namespace ih {
namespace {

using R = PlayerStaticRunTimeData;

// Multiplied by the level being reached, not the level held: going from 2 to 3 costs 500 * 3 =
// 1500.
constexpr std::int32_t kCoinsPerUpgradeLevel = 500;

// The purchases dereference both trucks and their fire point data without further checks, so they
// call this first. A failure is logged here and reported as Unavailable.
bool HaveTrucks() {
    if (R::playerTruckData && R::playerTruckData->firePointData && R::customizationTruckData &&
        R::customizationTruckData->firePointData)
        return true;
    Debug::LogError("The shop has no player and customization truck data with fire point data to sell into");
    return false;
}

// The caller must have checked firePointData. The result may be null for a location without a
// configuration, which the gun purchases test before writing.
GunConfiguration* ConfigOf(TruckData& truck, GameEnums::GunLocation location) {
    return truck.firePointData->GetConfigOnLocation(EnumToName(location));
}

} // namespace

ShopPurchases::ShopPurchases(const ShopCosts* coinCosts, const ShopCosts* experienceCosts)
    : m_coins(coinCosts), m_experience(experienceCosts) {}

std::int32_t ShopPurchases::Price(std::string_view itemName) const {
    // Without a list the item costs 0, the same as an item the list lacks, so a purchase goes
    // through free and the log line is the only sign.
    if (m_coins) return m_coins->ItemsCost(itemName);
    Debug::LogError("<color=red> Shop does not contain " + std::string(itemName) + " </color>");
    return 0;
}

std::int32_t ShopPurchases::ExperienceThreshold(GameEnums::FirePointType level) const {
    if (m_experience) return m_experience->ItemsCost(EnumToName(level));
    Debug::LogError("<color=red> Shop does not contain " + std::string(EnumToName(level)) + " </color>");
    return 0;
}

GameEnums::FirePointType ShopPurchases::NextLevel(GameEnums::FirePointType current) {
    using F = GameEnums::FirePointType;
    switch (current) {
    case F::D_FPType:
        return F::DM_FPType;
    case F::DM_FPType:
        return F::DMP_FPType;
    // Catches DMP_FPType, the top level itself and levels off the path.
    default:
        return F::DCMP_FPType;
    }
}

std::string ShopPurchases::LevelText(GameEnums::FirePointType level) {
    using F = GameEnums::FirePointType;
    switch (level) {
    case F::D_FPType:
        return "1";
    case F::DM_FPType:
        return "2";
    case F::DMP_FPType:
        return "3";
    case F::DCMP_FPType:
        return "Max";
    default:
        return "";
    }
}

// Relies on enumeration values running from 0 without gaps. Trucks wrap to 0, as the first value
// is a real model.
int ShopPurchases::NextTruckIndex(int count) {
    const int next = count + 1;
    return next > EnumCount<GameEnums::Truck>() - 1 ? 0 : next;
}

// Wraps to 1 rather than 0, because 0 is None. With nine values, index 8 gives 9, which is above
// 8, so 1 follows.
int ShopPurchases::NextGunIndex(int count) {
    const int next = count + 1;
    return next > EnumCount<GameEnums::Gun>() - 1 ? 1 : next;
}

// The code holds one decimal digit per stat: hundreds for rate of fire, tens for damage, ones for
// targeting speed. Raising damage on 121 gives 131, whose tens digit 3 makes the price 1500.
// Raising it again gives 141, and digit 4 is past the top.
GunUpgrade ShopPurchases::NextUpgrade(GameEnums::GunDataType current, GunStat stat) {
    const int step = stat == GunStat::RateOfFire ? 100 : stat == GunStat::Damage ? 10 : 1;
    const int next = int(current) + step;
    const int digit = stat == GunStat::RateOfFire ? next / 100 % 10 : stat == GunStat::Damage ? next / 10 % 10
                                                                                             : next % 10;
    // A code that is no gun data code (a stat past 3 or a damaged value) has nothing above it.
    const auto code = static_cast<GameEnums::GunDataType>(next);
    if (digit > 3 || !EnumIsDefined(code)) return {true, current, 0};
    return {false, code, kCoinsPerUpgradeLevel * digit};
}

std::string ShopPurchases::UpgradePriceText(GameEnums::GunDataType current, GunStat stat) {
    const GunUpgrade up = NextUpgrade(current, stat);
    return up.atTop ? std::string("max") : fmt::format("+ ({0} $)", up.price);
}

// False without player data. With no experience list the threshold is 0, so any positive
// experience passes.
bool ShopPurchases::CanImproveTruck() const {
    if (!R::playerTruckData) return false;
    return R::experience > ExperienceThreshold(NextLevel(R::playerTruckData->firePointType));
}

// Must be called after the truck data is written, since it saves at once and would otherwise store
// the truck as it was before the purchase.
void ShopPurchases::Charge(std::int32_t price) {
    R::coins -= price;
    Save();
}

bool ShopPurchases::Save() {
    if (!R::playerTruckData) return false;
    return PlayerStaticDataHandler::SaveData(*R::playerTruckData, PlayerSessionData(0, 0, 0));
}

PurchaseResult ShopPurchases::BuyTruck(GameEnums::Truck model) {
    if (!HaveTrucks()) return PurchaseResult::Unavailable;
    const std::int32_t price = Price(EnumToName(model));
    // Having exactly the price is enough. The test precedes all writes, so a refusal leaves the
    // shop's copy as it was too.
    if (R::coins < price) return PurchaseResult::NotEnoughCoins;
    R::customizationTruckData->truckType = model;
    R::playerTruckData->RewriteData(*R::customizationTruckData);
    Charge(price);
    return PurchaseResult::Bought;
}

PurchaseResult ShopPurchases::BuyFirePoint(GameEnums::FirePointType level) {
    if (!HaveTrucks()) return PurchaseResult::Unavailable;
    const std::string_view name = EnumToName(level);
    const std::int32_t price = Price(name);
    const std::int32_t threshold = ExperienceThreshold(level);
    // Reaching the threshold exactly is enough, and a player short of both experience and coins is
    // told about experience.
    if (R::experience < threshold) return PurchaseResult::NotEnoughExperience;
    if (R::coins < price) return PurchaseResult::NotEnoughCoins;
    R::customizationTruckData->firePointType = level;
    R::playerTruckData->RewriteData(*R::customizationTruckData);
    Charge(price);
    return PurchaseResult::Bought;
}

GunConfiguration* ShopPurchases::PlayerGunConfig(GameEnums::GunLocation location) {
    if (!R::playerTruckData || !R::playerTruckData->firePointData) return nullptr;
    return ConfigOf(*R::playerTruckData, location);
}

PurchaseResult ShopPurchases::BuyGun(GameEnums::GunLocation location, GameEnums::Gun gun) {
    if (!HaveTrucks()) return PurchaseResult::Unavailable;
    GunConfiguration* own = ConfigOf(*R::playerTruckData, location);
    GunConfiguration* scratch = ConfigOf(*R::customizationTruckData, location);
    if (!own || !scratch) return PurchaseResult::Unavailable;
    const std::int32_t price = Price(EnumToName(gun));
    if (R::coins < price) return PurchaseResult::NotEnoughCoins;
    // Both copies get the same model and starting levels, so the preview and the player's truck
    // agree on this gun point.
    for (GunConfiguration* c : {own, scratch}) {
        c->gunType = gun;
        c->gunDataType = GameEnums::GunDataType::LrLdLs;
    }
    Charge(price);
    return PurchaseResult::Bought;
}

// Trusts the caller for both arguments: it checks neither that the type is one step up nor that
// the cost fits it. UpgradeStat and the gun shop take the pair from NextUpgrade.
PurchaseResult ShopPurchases::UpgradeGunData(GameEnums::GunLocation location, GameEnums::GunDataType type,
                                             std::int32_t cost) {
    if (!HaveTrucks()) return PurchaseResult::Unavailable;
    GunConfiguration* own = ConfigOf(*R::playerTruckData, location);
    GunConfiguration* scratch = ConfigOf(*R::customizationTruckData, location);
    if (!own || !scratch) return PurchaseResult::Unavailable;
    if (R::coins < cost) return PurchaseResult::NotEnoughCoins;
    own->gunDataType = type;
    scratch->gunDataType = type;
    Charge(cost);
    return PurchaseResult::Bought;
}

// Works from the stored code rather than one cached by a screen, so the step and its price follow
// what the player owns.
PurchaseResult ShopPurchases::UpgradeStat(GameEnums::GunLocation location, GunStat stat) {
    const GunConfiguration* own = PlayerGunConfig(location);
    if (!own || own->gunType == GameEnums::Gun::None) return PurchaseResult::Unavailable;
    const GunUpgrade up = NextUpgrade(own->gunDataType, stat);
    if (up.atTop) return PurchaseResult::Unavailable;
    return UpgradeGunData(location, up.next, up.price);
}

} // namespace ih
