#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/GameEnums.h"
#include "game/menu/ShopPurchases.h"
#include "game/weapons/GunPoint.h"

#include <string>

namespace ih {

class GameObject;
class MenuHandler;

/// The shop of one gun point, on its select-gun button: pressing the button flies the camera to the
/// gun point and shows the gun there with its three stats; from there the player upgrades a stat
/// or cycles through the gun models and buys one.
class ShopGunHandler final : public Component {
    IH_COMPONENT(ShopGunHandler)
public:
    /// The gun point this button shops.
    GunPoint gunPoint;
    /// The gun model offered.
    GameEnums::Gun gunTypeToBuy = GameEnums::Gun::None;
    /// The levels of the gun on this point as last shown or bought.
    GameEnums::GunDataType currentGunDataType = GameEnums::GunDataType::LrLdLs;
    /// Index of the gun model last offered; 0 on a new button.
    int gunTypeCount = 0;
    Handle<MenuHandler> menuHandler;

    void Awake() override;

    /// Remembers the gun point and makes this button's press show it.
    void StartListeningGunPoint(const GunPoint& point);
    /// Shows this gun point's shop.
    void SelectGun();
    /// Offers the next gun model on the preview truck.
    void ChangeGun();
    void BuyGun(GameEnums::Gun guntype);
    void UpgradeRateOfFire();
    void UpgradeDamage();
    void UpgradeTargetingSpeed();
    /// "max", or the next level's price as "+ (1000 $)".
    std::string UpgradeRateOfFireCost() const;
    std::string UpgradeDamageCost() const;
    std::string UpgradeTargetingSpeedCost() const;
    /// Pays `cost` and gives the gun the levels `gunDataTypeToBuy`.
    void UpgradeGunData(GameEnums::GunDataType gunDataTypeToBuy, int cost);
    /// Back from this gun point to the select-gun buttons.
    void BackToGunsOverView();

    /// The gun location this button shops (DoorsRight when its path names none).
    GameEnums::GunLocation location() const;

private:
    // Actions bound to the shared widgets outlive this button when it is removed; they reach it
    // through a handle that reads null then.
    Handle<ShopGunHandler> Self() { return Handle<ShopGunHandler>(this); }
    void Upgrade(GunStat stat);
    /// The stat widget of `stat`, or null.
    static GameObject* StatWidget(GunStat stat);
    /// Sets the three sliders from the levels of `type`.
    static void SetSliders(GameEnums::GunDataType type);
    void SetPriceText(GunStat stat) const;
    /// Clears ChangeGun, Buy and the three upgrade buttons.
    static void ClearShopButtons();
};

} // namespace ih
