/*
 * Runs the menu's truck and gun sections, where models and fire-point levels are previewed and
 * bought. An offer is written into the customization truck data and drawn on the preview truck,
 * and the buy button is bound to the matching purchase. A confirmed purchase closes the offer,
 * while backing out redraws the player's own truck and calls RewriteCustomizationData. The buy and
 * back buttons are shared by the offers, so each step has to bind them again. For guns, it places
 * a select button at each gun point and removes them afterwards.
 */
#include "game/menu/CustomizationHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/CameraTracking.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/Localization.h"
#include "game/menu/LocalizedText.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/ShopCosts.h"
#include "game/menu/ShopGunHandler.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/FirePoint.h"

#include <fmt/format.h>

namespace ih {

IH_REGISTER_COMPONENT(CustomizationHandler);

namespace {

using R = PlayerStaticRunTimeData;

// Accepts null, so callers can pass a button that is not set, and may return null itself.
Text* ChildText(Button* button) {
    return button ? button->GetComponentInChildren<Text>(true) : nullptr;
}

} // namespace

void CustomizationHandler::VisitFields(FieldVisitor& v) {
    v.Field("shopCosts", shopCosts);
    v.Field("experienceCosts", experienceCosts);
    v.Field("customization", customization);
}

void CustomizationHandler::Awake() {
    menuHandler = MenuHandler::Instance();
    // The preview truck idles in the showroom; its engine must not drown the menu.
    if (Player* player = PlayerHandler::PlayerInstance.Get())
        if (AudioSource* engine = player->gameObject()->GetComponent<AudioSource>()) engine->volume = 0.1f;
}

// Looked up by name on each call rather than kept, so the result is null while there is no preview
// truck.
Truck* CustomizationHandler::PreviewTruck() {
    GameObject* go = GameObject::Find(MenuHandler::kPreviewTruck);
    return go ? go->GetComponent<Truck>() : nullptr;
}

// Only the two shortages have a message; other results pass silently.
void CustomizationHandler::Tell(PurchaseResult result) {
    switch (result) {
    case PurchaseResult::NotEnoughExperience:
        WarningWindow::Instance()->ShowWarning(WarningStrings::DontHaveExperience());
        break;
    case PurchaseResult::NotEnoughCoins:
        WarningWindow::Instance()->ShowWarning(WarningStrings::DontHaveMoney());
        break;
    default:
        break;
    }
}

// Opens an offer on the shared buy button, so a price of 1500 reads "1500$". Without that button
// nothing is offered.
void CustomizationHandler::OfferForSale(std::int32_t price, std::function<void()> buy) {
    Button* b = customization.BuyButton.Get();
    if (!b) return;
    b->gameObject()->SetActive(true);
    if (Text* t = ChildText(b)) t->SetText(std::to_string(price) + "$");
    MenuHandler::Bind(b, {std::move(buy)});
}

// Also runs at the end of each offer and each purchase attempt, so that the two section buttons
// are bound and the preview follows the customization data.
void CustomizationHandler::StartCustomizeTruck() {
    MenuHandler::Bind(customization.ChangeTruckButton.Get(), {[this] { ChangeTruck(); }});
    MenuHandler::Bind(customization.UpgradeFirePointButton.Get(), {[this] { UpgradeFirePoint(); }});
    CustomizationState::RefreshPlayerStats();
    CustomizationState::RefreshPlayerTruckVisualBy(R::customizationTruckData);
}

// Drops an offer that was not bought by drawing the player's own truck again. truckTypeCount is
// left as it is, so the next ChangeTruck goes on from the model shown last.
void CustomizationHandler::StopCustomizeTruck() {
    nextFirePointType = 0;
    CustomizationState::RefreshPlayerTruckVisualBy(R::playerTruckData);
    CustomizationState::RewriteCustomizationData();
}

// The back action while an offer is open: it drops the offer, brings both section buttons back and
// hides the buy button. After that, back leads one level up, to the sections window.
void CustomizationHandler::BackToTruckSectionWindow() {
    nextFirePointType = 0;
    if (Button* b = customization.ChangeTruckButton.Get()) b->gameObject()->SetActive(true);
    if (Button* b = customization.UpgradeFirePointButton.Get()) b->gameObject()->SetActive(true);
    if (Button* b = customization.BuyButton.Get()) b->gameObject()->SetActive(false);
    MenuHandler::Show(customization.TruckInfoWindow, false);
    CustomizationState::RefreshPlayerTruckVisualBy(R::playerTruckData);
    CustomizationState::RewriteCustomizationData();
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr,
                      {[menu] { CustomizationState::Instance()->BackToSectionsWindow(menu); }});
}

// Steps to the next model and offers it. The fire-point button is hidden meanwhile because both
// offers use the same buy button.
void CustomizationHandler::ChangeTruck() {
    if (!R::customizationTruckData) return;
    if (Button* b = customization.UpgradeFirePointButton.Get()) b->gameObject()->SetActive(false);
    truckTypeCount = ShopPurchases::NextTruckIndex(truckTypeCount);
    // At index 0 the figure below would be 0 percent, so the window is hidden instead; index 2
    // shows 20.
    if (truckTypeCount == 0) {
        MenuHandler::Show(customization.TruckInfoWindow, false);
    } else if (GameObject* info = customization.TruckInfoWindow.Get()) {
        info->SetActive(true);
        LocalizedText* base = info->GetComponentInChildren<LocalizedText>(true);
        Text* label = base ? base->text.Get() : info->GetComponentInChildren<Text>(true);
        const bool english = Localization::currentLanguage() == GameEnums::Language::ENG;
        // The wording is taken from the LocalizedText strings and not from the label, which
        // already holds the previous percentage; otherwise each press would append another one.
        const std::string text = base ? (english ? base->ENG : base->RU) : std::string();
        // The format string depends on the language, so it is not a compile-time constant and fmt
        // needs it wrapped in fmt::runtime.
        if (label)
            label->SetText(text + fmt::format(fmt::runtime(english ? " <color=green>{0}</color> percent"
                                                                   : " <color=green>{0}</color> процентов"),
                                              10 * truckTypeCount));
    }
    const auto model = static_cast<GameEnums::Truck>(truckTypeCount);
    R::customizationTruckData->truckType = model;
    // The model is captured by value, so the button buys the one priced here even after
    // truckTypeCount has moved on.
    OfferForSale(Rules().Price(EnumToName(model)), [this, model] { BuyTruck(model); });
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr, {[this] { BackToTruckSectionWindow(); }});
    // Has to follow the change of truckType, as it redraws the preview from that data.
    StartCustomizeTruck();
}

void CustomizationHandler::BuyTruck(GameEnums::Truck model) {
    ShopPurchases rules = Rules();
    AfterPurchase(rules.BuyTruck(model), customization.UpgradeFirePointButton.Get());
    StartCustomizeTruck();
}

// A refusal leaves the offer open, with its price, buy action and back action unchanged, so the
// player can try again. `otherOffer` is the section button that the offer had hidden; it returns
// here only after a purchase.
void CustomizationHandler::AfterPurchase(PurchaseResult result, Button* otherOffer) {
    if (result != PurchaseResult::Bought) {
        Tell(result);
        return;
    }
    Button* buy = customization.BuyButton.Get();
    if (Text* t = ChildText(buy)) t->SetText("");
    if (otherOffer) otherOffer->gameObject()->SetActive(true);
    if (buy) {
        buy->gameObject()->SetActive(false);
        // Hiding the button does not detach its action, so the finished purchase is cleared as
        // well.
        MenuHandler::Clear(buy);
    }
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr,
                      {[menu] { CustomizationState::Instance()->BackToSectionsWindow(menu); }});
}

void CustomizationHandler::UpgradeFirePoint() {
    if (!R::playerTruckData || !R::customizationTruckData) return;
    if (Button* b = customization.ChangeTruckButton.Get()) b->gameObject()->SetActive(false);
    // The level is worked out from the player's own truck and not from the preview, so pressing
    // again offers the same level instead of climbing further.
    const GameEnums::FirePointType level = ShopPurchases::NextLevel(R::playerTruckData->firePointType);
    nextFirePointType = int(level);
    R::customizationTruckData->firePointType = level;
    OfferForSale(Rules().Price(EnumToName(level)), [this, level] { BuyFirePoint(level); });
    MenuHandler* menu = menuHandler.Get();
    MenuHandler::Bind(menu ? menu->backButton() : nullptr, {[this] { BackToTruckSectionWindow(); }});
    CustomizationState::RefreshPlayerTruckVisualBy(R::customizationTruckData);
    StartCustomizeTruck();
}

void CustomizationHandler::BuyFirePoint(GameEnums::FirePointType level) {
    ShopPurchases rules = Rules();
    AfterPurchase(rules.BuyFirePoint(level), customization.ChangeTruckButton.Get());
    StartCustomizeTruck();
}

void CustomizationHandler::StartCustomizeGuns() {
    CustomizationState::RefreshPlayerStats();
    // Must come first: SetUpShopGunButtons empties the list without destroying the buttons in it,
    // so the old ones would stay in the scene.
    RemoveGunButtons();
    SetUpShopGunButtons();
}

void CustomizationHandler::StopCustomizeGuns() {
    RemoveGunButtons();
    CustomizationState::RefreshPlayerTruckVisualBy(R::playerTruckData);
    CustomizationState::RewriteCustomizationData();
}

void CustomizationHandler::SetUpShopGunButtons() {
    Truck* truck = PreviewTruck();
    FirePoint* fp = truck ? truck->firePoint.Get() : nullptr;
    customization.selectGunButtons.clear();
    if (!fp) return;
    Camera* camera = Camera::main();
    for (const GunPoint& point : fp->gunsPoints) {
        GameObject* location = point.gunsLocation.Get();
        GameObject* button = location ? Instantiate(customization.SelectGunButtonPrefab, location->transform())
                                      : nullptr;
        if (!button) continue;
        // One name per gun point, so that scripts and bots can press a particular one.
        button->SetName("SelectGun" + point.locationPath);
        Transform* t = button->transform();
        // The position is relative to the gun point, so it has to be set while the button is still
        // its child.
        t->SetLocalPosition(Vec3(0, 1.5f, 0));
        if (camera) t->LookAt(camera->transform()->position());
        if (ShopGunHandler* shop = button->GetComponentInChildren<ShopGunHandler>(true))
            shop->StartListeningGunPoint(point);
        // Once detached, the button no longer goes away with the gun point, so RemoveGunButtons
        // has to destroy it.
        t->SetParent(nullptr, true);
        customization.selectGunButtons.push_back(button);
    }
    MenuHandler* menu = menuHandler.Get();
    // Added beside the back button's present action, not in its place.
    if (Button* back = menu ? menu->backButton() : nullptr) back->onClick.AddListener([this] { RemoveGunButtons(); });
}

// Can run repeatedly: buttons already gone are skipped, and the list is empty after the first
// call.
void CustomizationHandler::RemoveGunButtons() {
    for (const Handle<GameObject>& b : customization.selectGunButtons)
        if (GameObject* go = b.Get()) GameObject::Destroy(go);
    customization.selectGunButtons.clear();
}

// Switches the components and not the objects, so the buttons keep their places and stay in the
// list, ready to be shown again.
void CustomizationHandler::ShopGunButtonsRenderSetActive(bool enabled) {
    std::vector<Image*> images;
    std::vector<Button*> buttons;
    for (const Handle<GameObject>& b : customization.selectGunButtons) {
        GameObject* go = b.Get();
        if (!go) continue;
        images.clear();
        buttons.clear();
        go->GetComponentsInChildren<Image>(images, true);
        go->GetComponentsInChildren<Button>(buttons, true);
        for (Image* i : images)
            i->SetEnabled(enabled);
        for (Button* x : buttons)
            x->SetEnabled(enabled);
    }
}

Routine CustomizationHandler::CameraTracking(Vec3 from, Vec3 to, Vec3 lookAt) {
    // Inside this class the plain name CameraTracking means this method, so the class of that name
    // needs its full qualification.
    return ::ih::CameraTracking::Fly(from, to, lookAt);
}

// Returns at once; the flight goes on over the following frames as a coroutine of this component.
void CustomizationHandler::FlyCamera(Vec3 from, Vec3 to, Vec3 lookAt) {
    StartCoroutine(CameraTracking(from, to, lookAt));
}

} // namespace ih
