/*
 * Runs the shop screen for one gun point and turns button presses into purchases. SelectGun flies
 * the camera there, shows the mounted gun's stats and binds the upgrade, change and back buttons;
 * ChangeGun tries the next model on the shop's copy of the truck and binds Buy to it. Prices and
 * payment are left to ShopPurchases, and levels shown here change only after it answers Bought.
 * The widgets belong to CustomizationHandler and are shared, so BackToGunsOverView clears and
 * hides them on the way out. StartListeningGunPoint has to run first, because the location and the
 * camera flight are read from gunPoint.
 */
#include "game/menu/ShopGunHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"

namespace ih {

IH_REGISTER_COMPONENT(ShopGunHandler);

namespace {

using R = PlayerStaticRunTimeData;

// Dereferences the CustomizationHandler instance unchecked, so this and the helpers built on it
// (StatWidget, SetSliders, ClearShopButtons) need that handler to exist.
Customization& Widgets() {
    return CustomizationHandler::Instance()->customization;
}

Button* UpgradeButtonOf(GameObject* stat) {
    return stat ? stat->GetComponentInChildren<Button>(true) : nullptr;
}
Text* LabelOf(GameObject* stat) {
    return stat ? stat->GetComponentInChildren<Text>(true) : nullptr;
}

void ShowButton(const Handle<Button>& b, bool shown) {
    if (Button* x = b.Get()) x->gameObject()->SetActive(shown);
}

// SetSliders pairs this array by index with the rate, damage and speed levels, so reordering it
// would put levels on the wrong sliders.
const GunStat kStats[] = {GunStat::RateOfFire, GunStat::Damage, GunStat::TargetingSpeed};

} // namespace

void ShopGunHandler::Awake() {
    menuHandler = MenuHandler::Instance();
}

GameEnums::GunLocation ShopGunHandler::location() const {
    return EnumFromName<GameEnums::GunLocation>(gunPoint.locationPath).value_or(GameEnums::GunLocation::DoorsRight);
}

void ShopGunHandler::StartListeningGunPoint(const GunPoint& point) {
    gunPoint = point;
    // Without a Button on this object the gun point is still remembered, but no press leads to
    // SelectGun.
    if (Button* b = GetComponent<Button>()) b->onClick.AddListener<&ShopGunHandler::SelectGun>(this);
}

GameObject* ShopGunHandler::StatWidget(GunStat stat) {
    Customization& c = Widgets();
    switch (stat) {
    case GunStat::RateOfFire:
        return c.RateOfFireStat.Get();
    case GunStat::Damage:
        return c.DamageStat.Get();
    case GunStat::TargetingSpeed:
        return c.TargetingSpeedStat.Get();
    }
    return nullptr;
}

// Splits the code into its three levels and gives each slider its own; a missing widget or slider
// is skipped without affecting the others.
void ShopGunHandler::SetSliders(GameEnums::GunDataType type) {
    const GunDataLevels levels = LevelsOf(type);
    const int digits[] = {levels.rate, levels.damage, levels.speed};
    for (int i = 0; i < 3; ++i)
        if (GameObject* w = StatWidget(kStats[i]))
            if (Slider* s = w->GetComponent<Slider>()) s->SetValue(float(digits[i]));
}

// Reads currentGunDataType, so that field must already hold the new code when this is called. A
// stat at its top level shows "max" instead of a price.
void ShopGunHandler::SetPriceText(GunStat stat) const {
    if (Button* b = UpgradeButtonOf(StatWidget(stat)))
        if (Text* t = b->GetComponentInChildren<Text>(true))
            t->SetText(ShopPurchases::UpgradePriceText(currentGunDataType, stat));
}

void ShopGunHandler::ClearShopButtons() {
    Customization& c = Widgets();
    MenuHandler::Clear(c.ChangeGunButton.Get());
    MenuHandler::Clear(c.BuyButton.Get());
    for (GunStat stat : kStats)
        MenuHandler::Clear(UpgradeButtonOf(StatWidget(stat)));
}

void ShopGunHandler::SelectGun() {
    CustomizationHandler* shop = CustomizationHandler::Instance();
    Customization& c = shop->customization;
    CustomizationState::RefreshPlayerStats();
    GameObject* at = gunPoint.gunsLocation.Get();
    // With no main camera or no gunsLocation object only the flight is skipped; the shop still
    // opens.
    if (Camera* camera = Camera::main(); camera && at) {
        const Transform* mount = at->transform();
        // The target is this button's position moved two units along the mount's own up and
        // forward axes. With up (0,1,0) and forward (0,0,1), a button at (1,1,0) gives (1,3,2).
        shop->FlyCamera(camera->transform()->position(),
                        transform()->position() + 2.0f * mount->up() + 2.0f * mount->forward(), mount->position());
    }
    const GunConfiguration* own = ShopPurchases::PlayerGunConfig(location());
    // An empty gun point has nothing to upgrade, so the stats are left alone and the player gets
    // only the change and back buttons.
    if (own && own->gunType != GameEnums::Gun::None) {
        // Taken from the player's data before the loop below, since both the price texts and later
        // upgrades start from this cached code.
        currentGunDataType = own->gunDataType;
        SetSliders(currentGunDataType);
        for (GunStat stat : kStats) {
            GameObject* w = StatWidget(stat);
            if (w) w->SetActive(true);
            // The stat is captured by value, which ties each button to its own stat after the loop
            // has ended.
            MenuHandler::Bind(UpgradeButtonOf(w), {[self = Self(), stat] {
                                  if (ShopGunHandler* h = self.Get()) h->Upgrade(stat);
                              }});
            SetPriceText(stat);
        }
    }
    ShowButton(c.ChangeGunButton, true);
    MenuHandler::Bind(c.ChangeGunButton.Get(), {[self = Self()] {
                          if (ShopGunHandler* h = self.Get()) h->ChangeGun();
                      }});
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr, {[self = Self()] {
                          if (ShopGunHandler* h = self.Get()) h->BackToGunsOverView();
                      }});
    // Hides the select-gun buttons while one gun point is open; BackToGunsOverView shows them
    // again.
    shop->ShopGunButtonsRenderSetActive(false);
}

void ShopGunHandler::ChangeGun() {
    Customization& c = Widgets();
    // The index stays with this handler, so cycling resumes where it stopped. A new button goes
    // from 0 to 1, which skips None.
    gunTypeCount = ShopPurchases::NextGunIndex(gunTypeCount);
    gunTypeToBuy = static_cast<GameEnums::Gun>(gunTypeCount);
    // The offered model goes only into the shop's copy of the truck; the player's own data changes
    // when BuyGun succeeds. The redraw below must follow this write to show the new model.
    if (R::customizationTruckData && R::customizationTruckData->firePointData)
        if (GunConfiguration* scratch =
                R::customizationTruckData->firePointData->GetConfigOnLocation(gunPoint.locationPath))
            scratch->gunType = gunTypeToBuy;
    CustomizationState::RefreshPlayerTruckVisualBy(R::customizationTruckData);
    // The stats describe the gun already mounted, not the one on offer, so they are hidden until
    // SelectGun shows them again.
    for (GunStat stat : kStats)
        if (GameObject* w = StatWidget(stat)) w->SetActive(false);
    const std::string_view name = EnumToName(gunTypeToBuy);
    if (Button* buy = c.BuyButton.Get()) {
        buy->gameObject()->SetActive(true);
        if (Text* t = buy->GetComponentInChildren<Text>(true))
            t->SetText(std::to_string(CustomizationHandler::Instance()->Rules().Price(name)) + "$");
        // A copy of the model goes into the action, so Buy purchases the gun whose price was shown
        // when it was bound.
        const GameEnums::Gun offered = gunTypeToBuy;
        MenuHandler::Bind(buy, {[self = Self(), offered] {
                              if (ShopGunHandler* h = self.Get()) h->BuyGun(offered);
                          }});
    }
    // Turrets 2 and 3 are better at one stat than the others: the panel names it.
    GameObject* info = c.GunInfoWindow.Get();
    // Damage doubles as the marker for "no special stat": a name with neither "Gun2" nor "Gun3",
    // such as TurretGun1_Level0, keeps it and the panel is hidden below.
    GunStat better = GunStat::Damage;
    if (name.find("Gun2") != std::string_view::npos) better = GunStat::TargetingSpeed;
    else if (name.find("Gun3") != std::string_view::npos) better = GunStat::RateOfFire;
    if (info && better != GunStat::Damage) {
        info->SetActive(true);
        LocalizedText* base = info->GetComponentInChildren<LocalizedText>(true);
        if (base) base->ResetText();
        Text* label = info->GetComponentInChildren<Text>(true);
        Text* statLabel = LabelOf(StatWidget(better));
        // Builds two lines: the stat's label, then the localized text. A missing source
        // contributes an empty string, so the line break remains.
        if (label)
            label->SetText((statLabel ? statLabel->text : std::string()) + "\n" +
                           (base ? base->GetLocalizedText() : std::string()));
    } else if (info) {
        info->SetActive(false);
    }
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr, {[self = Self()] {
                          if (ShopGunHandler* h = self.Get()) h->BackToGunsOverView();
                      }});
}

// When coins run short the offer stays open behind the warning. Unavailable ends here with no
// change to the screen.
void ShopGunHandler::BuyGun(GameEnums::Gun guntype) {
    ShopPurchases rules = CustomizationHandler::Instance()->Rules();
    const PurchaseResult result = rules.BuyGun(location(), guntype);
    if (result == PurchaseResult::NotEnoughCoins) {
        WarningWindow::Instance()->ShowWarning(WarningStrings::DontHaveMoney());
        return;
    }
    if (result != PurchaseResult::Bought) return;
    // Matches ShopPurchases::BuyGun, which puts a newly bought gun back at LrLdLs.
    currentGunDataType = GameEnums::GunDataType::LrLdLs;
    Customization& c = Widgets();
    if (Button* buy = c.BuyButton.Get())
        if (Text* t = buy->GetComponentInChildren<Text>(true)) t->SetText("");
    // Clearing has to come before SelectGun, which binds the change and upgrade buttons anew; the
    // other way round those fresh actions would be cleared.
    ClearShopButtons();
    ShowButton(c.BuyButton, false);
    MenuHandler::Show(c.GunInfoWindow, false);
    SelectGun();
}

// The price text is refreshed even after a refused purchase. That is harmless, as
// currentGunDataType moves only on Bought and the same price is written again.
void ShopGunHandler::Upgrade(GunStat stat) {
    const GunUpgrade up = ShopPurchases::NextUpgrade(currentGunDataType, stat);
    if (up.atTop) return;
    UpgradeGunData(up.next, up.price);
    SetPriceText(stat);
}

void ShopGunHandler::UpgradeRateOfFire() {
    Upgrade(GunStat::RateOfFire);
}
void ShopGunHandler::UpgradeDamage() {
    Upgrade(GunStat::Damage);
}
void ShopGunHandler::UpgradeTargetingSpeed() {
    Upgrade(GunStat::TargetingSpeed);
}

std::string ShopGunHandler::UpgradeRateOfFireCost() const {
    return ShopPurchases::UpgradePriceText(currentGunDataType, GunStat::RateOfFire);
}
std::string ShopGunHandler::UpgradeDamageCost() const {
    return ShopPurchases::UpgradePriceText(currentGunDataType, GunStat::Damage);
}
std::string ShopGunHandler::UpgradeTargetingSpeedCost() const {
    return ShopPurchases::UpgradePriceText(currentGunDataType, GunStat::TargetingSpeed);
}

// Sliders and the cached code follow the purchase, never precede it, so a refusal leaves the
// screen showing the levels the player owns.
void ShopGunHandler::UpgradeGunData(GameEnums::GunDataType gunDataTypeToBuy, int cost) {
    ShopPurchases rules = CustomizationHandler::Instance()->Rules();
    const PurchaseResult result = rules.UpgradeGunData(location(), gunDataTypeToBuy, cost);
    if (result == PurchaseResult::NotEnoughCoins) {
        WarningWindow::Instance()->ShowWarning(WarningStrings::DontHaveMoney());
        return;
    }
    if (result != PurchaseResult::Bought) return;
    currentGunDataType = gunDataTypeToBuy;
    SetSliders(gunDataTypeToBuy);
    CustomizationState::RefreshPlayerStats();
}

void ShopGunHandler::BackToGunsOverView() {
    CustomizationHandler* shop = CustomizationHandler::Instance();
    Customization& c = shop->customization;
    MenuHandler* menu = menuHandler.Get();
    Truck* preview = CustomizationHandler::PreviewTruck();
    // The return flight needs the camera, the menu and the preview truck; lacking one, the camera
    // stays put and the rest of the screen is still reset.
    if (Camera* camera = Camera::main(); camera && menu && preview)
        shop->FlyCamera(camera->transform()->position(), menu->cameraStartPosition,
                        -3.5f * preview->transform()->forward());
    if (Image* image = GetComponent<Image>()) image->SetEnabled(true);
    ClearShopButtons();
    ShowButton(c.ChangeGunButton, false);
    ShowButton(c.BuyButton, false);
    for (GunStat stat : kStats)
        if (GameObject* w = StatWidget(stat)) w->SetActive(false);
    MenuHandler::Show(c.GunInfoWindow, false);
    // From the overview, back leads to the sections window, replacing this gun point as the
    // destination.
    MenuHandler::Bind(menu ? menu->backButton() : nullptr,
                      {[menu] { CustomizationState::Instance()->BackToSectionsWindow(menu); }});
    // Redraws from the player's own data, so a model that was only tried on disappears from the
    // preview.
    CustomizationState::RefreshPlayerTruckVisualBy(R::playerTruckData);
    CustomizationState::RewriteCustomizationData();
    shop->ShopGunButtonsRenderSetActive(true);
}

} // namespace ih
