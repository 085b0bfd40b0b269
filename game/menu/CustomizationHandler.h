#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/framework/Singleton.h"
#include "game/menu/CustomizationRecord.h"
#include "game/menu/ShopPurchases.h"

#include <memory>

namespace ih {

class MenuHandler;
class ShopCosts;
class Truck;

/// The truck shop of the customization screen and the keeper of its widgets: offers truck models
/// and fire-point levels on the preview truck, sells them, and lays out the gun section's
/// select-gun buttons (the gun shop itself is ShopGunHandler). Lives as long as the menu scene.
class CustomizationHandler final : public Singleton<CustomizationHandler> {
    IH_COMPONENT(CustomizationHandler)
public:
    /// Coin prices of trucks, fire-point levels and guns.
    std::shared_ptr<ShopCosts> shopCosts;
    /// Experience thresholds of fire-point levels.
    std::shared_ptr<ShopCosts> experienceCosts;
    /// The fire-point level offered (a FirePointType value), 0 when none is.
    int nextFirePointType = 0;
    /// Index of the truck model last offered (a Truck value); 0 when the menu scene starts.
    int truckTypeCount = 0;
    Handle<MenuHandler> menuHandler;
    /// The screen's widgets.
    Customization customization;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// The purchase rules over this handler's price lists.
    ShopPurchases Rules() const { return ShopPurchases(shopCosts.get(), experienceCosts.get()); }
    /// The preview truck standing in the menu scene, or null.
    static Truck* PreviewTruck();

    void StartCustomizeTruck();
    void StopCustomizeTruck();
    void StartCustomizeGuns();
    void StopCustomizeGuns();
    /// One select-gun button above each gun point of the preview truck, facing the camera.
    void SetUpShopGunButtons();
    void RemoveGunButtons();
    /// Makes the select-gun buttons visible and pressable, or neither.
    void ShopGunButtonsRenderSetActive(bool enabled);

    /// Offers the next fire-point level on the preview truck.
    void UpgradeFirePoint();
    void BuyFirePoint(GameEnums::FirePointType level);
    /// Offers the next truck model (FLATNOSE first after the menu starts, wrapping to APACH).
    void ChangeTruck();
    void BuyTruck(GameEnums::Truck model);
    /// Leaves an offer: the preview shows the player's own truck again.
    void BackToTruckSectionWindow();

    /// The camera's flight, for the caller to start on this handler (see CameraTracking).
    Routine CameraTracking(Vec3 from, Vec3 to, Vec3 lookAt);
    /// Starts a flight on this handler.
    void FlyCamera(Vec3 from, Vec3 to, Vec3 lookAt);

private:
    /// Shows BuyButton with "<price>$" and binds it to `buy`.
    void OfferForSale(std::int32_t price, std::function<void()> buy);
    /// Ends an offer after a purchase attempt: a bought item hides BuyButton, shows `otherOffer`
    /// again and sends Back to the sections; a failed one tells the player why.
    void AfterPurchase(PurchaseResult result, Button* otherOffer);
    /// What a failed purchase tells the player; nothing for Bought.
    static void Tell(PurchaseResult result);
};

} // namespace ih
