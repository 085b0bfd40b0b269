#pragma once
#include "game/framework/GameEnums.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ih {

class ShopCosts;
struct GunConfiguration;
class TruckData;

/// How a purchase ended. Anything but Bought changed nothing: no coins, no data, no save.
enum class PurchaseResult {
    Bought,
    NotEnoughExperience, ///< a fire-point level above the player's experience (checked before coins)
    NotEnoughCoins,
    Unavailable, ///< no player data to buy into, or no such gun point (logged)
};

/// The three upgradeable stats of a gun and the digit of its gun data code each one is.
enum class GunStat { RateOfFire, Damage, TargetingSpeed };

/// The next level of one stat of a gun data code.
struct GunUpgrade {
    /// The stat is at level 3: nothing to buy.
    bool atTop = false;
    /// The code with that stat one level higher (meaningless at the top).
    GameEnums::GunDataType next = GameEnums::GunDataType::LrLdLs;
    /// 500 coins per level reached: 1000 for level 2, 1500 for level 3; 0 at the top.
    std::int32_t price = 0;
};

/// The shop's rules over the run-time player data: what is offered next, what it costs, and the
/// purchases themselves. A purchase takes the coins from PlayerStaticRunTimeData, writes the player's
/// truck data (and the shop's copy where the gun shop keeps both alike) and saves; experience is only
/// ever a threshold and is never spent.
class ShopPurchases {
public:
    /// Coin prices and experience thresholds; either may be null (then every item is free, logged).
    ShopPurchases(const ShopCosts* coinCosts, const ShopCosts* experienceCosts);

    /// Coins for an item by its GameEnums name (0, logged, when the list lacks it).
    std::int32_t Price(std::string_view itemName) const;
    /// Experience needed for a fire-point level.
    std::int32_t ExperienceThreshold(GameEnums::FirePointType level) const;

    /// The level offered after `current`: D -> DM -> DMP -> DCMP, DCMP again at the top, and DCMP
    /// from any level off that path.
    static GameEnums::FirePointType NextLevel(GameEnums::FirePointType current);
    /// "1", "2", "3", "Max" along the level path; "" for the levels off it.
    static std::string LevelText(GameEnums::FirePointType level);
    /// The truck model offered after index `count`: enumeration order, ZIL wrapping to APACH.
    static int NextTruckIndex(int count);
    /// The gun model offered after index `count`: 1 to 8, RocketLauncher2 wrapping to
    /// TurretGun1_Level0 (None is never offered).
    static int NextGunIndex(int count);
    /// The next level of one stat of `current`.
    static GunUpgrade NextUpgrade(GameEnums::GunDataType current, GunStat stat);
    /// "max" at the top, else the price as "+ (1000 $)".
    static std::string UpgradePriceText(GameEnums::GunDataType current, GunStat stat);

    /// Whether the player's experience is strictly above the threshold of his next level (the
    /// "you can improve your truck" message; at the top level too).
    bool CanImproveTruck() const;

    /// Buys truck model `model`: the shop's copy takes the model and the player's truck takes the
    /// shop's copy (model, fire point type, drive type, condition). Charged again for the model
    /// already driven.
    PurchaseResult BuyTruck(GameEnums::Truck model);
    /// Buys fire-point level `level` when experience reaches its threshold and coins its price.
    PurchaseResult BuyFirePoint(GameEnums::FirePointType level);
    /// Mounts `gun` on gun point `location` of the player's truck and the shop's copy, its levels
    /// back at LrLdLs (also for the model already mounted, which is charged again).
    PurchaseResult BuyGun(GameEnums::GunLocation location, GameEnums::Gun gun);
    /// Pays `cost` and gives the gun on `location` the levels `type`.
    PurchaseResult UpgradeGunData(GameEnums::GunLocation location, GameEnums::GunDataType type,
                                  std::int32_t cost);
    /// One level more of `stat` for the gun on `location` at its price; Unavailable at the top
    /// (nothing charged) or with no gun there.
    PurchaseResult UpgradeStat(GameEnums::GunLocation location, GunStat stat);

    /// The player's configuration of gun point `location`, or null (logged when the fire point data
    /// has no such location).
    static GunConfiguration* PlayerGunConfig(GameEnums::GunLocation location);
    /// Writes the run-time copy to the save file with an empty session (no reward).
    static bool Save();

private:
    /// Takes `price` coins, which the caller has checked are there, and saves.
    static void Charge(std::int32_t price);

    const ShopCosts* m_coins;
    const ShopCosts* m_experience;
};

} // namespace ih
