/*
 * Runs the customization screen as a menu state with two levels: the choice of sections and one
 * open section. The back button is bound anew at each level, so it leads from a section to the
 * choice and from there to the main menu. Offers live in R::customizationTruckData, while
 * R::playerTruckData holds the player's own truck; both ways back copy the second over the first.
 * The widgets belong to CustomizationHandler, so that handler must exist before the screen is
 * entered.
 */
#include "game/menu/CustomizationState.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/Localization.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"

#include <fmt/format.h>

namespace ih {

namespace {

using R = PlayerStaticRunTimeData;

// The handler is dereferenced unchecked, so this may be called only while the CustomizationHandler
// instance exists. The reference points into the handler and must not be kept beyond it.
Customization& Widgets() {
    return CustomizationHandler::Instance()->customization;
}

Button* CoinButton() {
    GameObject* coins = Widgets().coins.Get();
    return coins ? coins->GetComponentInChildren<Button>(true) : nullptr;
}

// Switches the button's whole game object, not just the button component; an empty handle is
// skipped.
void ShowButton(const Handle<Button>& b, bool shown) {
    if (Button* x = b.Get()) x->gameObject()->SetActive(shown);
}

} // namespace

// The one state object is made on first use and lasts until the program ends, so it outlives the
// menu scene. Scene objects such as PlayerTruck therefore have to be looked up again on entry.
CustomizationState* CustomizationState::Instance() {
    static CustomizationState s;
    return &s;
}

void CustomizationState::EnterState(MenuHandler* owner) {
    MenuHandler::CountEntry("CustomizationState");
    PlayerTruck = CustomizationHandler::PreviewTruck();
    Customization& c = Widgets();
    MenuHandler::Show(c.CustomizationWindow, true);
    ShowButton(c.TrucksSectionButton, true);
    ShowButton(c.GunSectionButton, true);
    owner->ShowBackButton(true);
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToMainMenu(owner); }});
    MenuHandler::Bind(c.TrucksSectionButton.Get(), {[this, owner] { EnterTruckSection(owner); }});
    MenuHandler::Bind(c.GunSectionButton.Get(), {[this, owner] { EnterGunSection(owner); }});
    // The hook is tested when the button is pressed, not when it is bound, so one installed while
    // the screen is open still takes effect. Without a hook the player gets a warning instead.
    MenuHandler::Bind(CoinButton(), {[] {
                          if (MenuServiceHooks::ShowRewardBasedVideo)
                              MenuServiceHooks::ShowRewardBasedVideo();
                          else
                              WarningWindow::Instance()->ShowWarning(WarningStrings::NotImplementedFunc());
                      }});
    RefreshPlayerStats();
    // The notice needs strictly more experience than the next level's threshold: with a threshold
    // of 500, 501 shows it and 500 does not.
    if (R::experience > GetNextLevelExperienceCost(GetNextLevel()))
        WarningWindow::Instance()->ShowWarning(WarningStrings::CanImproveTruck());
}

void CustomizationState::ExitState(MenuHandler* owner) {
    MenuHandler::Show(Widgets().CustomizationWindow, false);
    owner->ShowBackButton(false);
    MenuHandler::Clear(owner->backButton());
    MenuHandler::Clear(CoinButton());
    RefreshPlayerStats();
}

void CustomizationState::UpdateState(MenuHandler*) {
    Debug::LogError("CustomizationState.UpdateState is not implemented: the menu does not update its states");
}

void CustomizationState::EnterTruckSection(MenuHandler* owner) {
    Customization& c = Widgets();
    MenuHandler::Show(c.TruckSectionWindow, true);
    ShowButton(c.TrucksSectionButton, false);
    ShowButton(c.GunSectionButton, false);
    owner->ShowBackButton(true);
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToSectionsWindow(owner); }});
    CustomizationHandler::Instance()->StartCustomizeTruck();
}

void CustomizationState::EnterGunSection(MenuHandler* owner) {
    Customization& c = Widgets();
    MenuHandler::Show(c.GunSectionWindow, true);
    ShowButton(c.TrucksSectionButton, false);
    ShowButton(c.GunSectionButton, false);
    owner->ShowBackButton(true);
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToSectionsWindow(owner); }});
    CustomizationHandler::Instance()->StartCustomizeGuns();
}

// Does not know which section was open, so it stops and hides both; each Stop call therefore also
// runs for a section that was not started. BuyButton is hidden too, since an offer may have left
// it showing.
void CustomizationState::BackToSectionsWindow(MenuHandler* owner) {
    CustomizationHandler* shop = CustomizationHandler::Instance();
    shop->StopCustomizeTruck();
    shop->StopCustomizeGuns();
    RewriteCustomizationData();
    Customization& c = Widgets();
    ShowButton(c.TrucksSectionButton, true);
    ShowButton(c.GunSectionButton, true);
    MenuHandler::Show(c.TruckSectionWindow, false);
    MenuHandler::Show(c.GunSectionWindow, false);
    ShowButton(c.BuyButton, false);
    owner->ShowBackButton(true);
    MenuHandler::Bind(owner->backButton(), {[this, owner] { BackToMainMenu(owner); }});
}

// The shop's copy is reset and the preview rebuilt from the player's own truck before the state
// changes, so an offer that was not bought does not stay on show in the menu.
void CustomizationState::BackToMainMenu(MenuHandler* owner) {
    RewriteCustomizationData();
    RefreshPlayerTruckVisualBy(R::playerTruckData);
    owner->menu->ChangeState(MainMenuState::Instance());
}

void CustomizationState::RefreshPlayerTruckVisualBy(const std::shared_ptr<TruckData>& data) {
    RefreshPlayerStats();
    Truck* truck = CustomizationHandler::PreviewTruck();
    if (!truck || !data) return;
    // The old data must hand its objects back before SetTruckData replaces it; afterwards
    // truckData() would give the new data, and the old objects could no longer be returned through
    // it.
    if (const std::shared_ptr<TruckData>& current = truck->truckData()) current->ReturnObjectsToPool(*truck);
    truck->SetTruckData(data);
    data->SetUpTruck(*truck);
}

// Copies values into the existing shop objects instead of sharing the player's pointers, so later
// offers leave the player's truck untouched. The fire point data is an object of its own and is
// copied separately, only when both sides have one.
void CustomizationState::RewriteCustomizationData() {
    if (!R::playerTruckData || !R::customizationTruckData) return;
    R::customizationTruckData->RewriteData(*R::playerTruckData);
    if (R::customizationTruckData->firePointData && R::playerTruckData->firePointData)
        R::customizationTruckData->firePointData->RewriteData(*R::playerTruckData->firePointData);
}

// Without player data the search starts from D_FPType, the same fallback RefreshPlayerStats uses
// for the label.
GameEnums::FirePointType CustomizationState::GetNextLevel() {
    return ShopPurchases::NextLevel(R::playerTruckData ? R::playerTruckData->firePointType
                                                       : GameEnums::FirePointType::D_FPType);
}

std::int32_t CustomizationState::GetNextLevelExperienceCost(GameEnums::FirePointType nextLevel) {
    return CustomizationHandler::Instance()->Rules().ExperienceThreshold(nextLevel);
}

void CustomizationState::RefreshPlayerStats() {
    Customization& c = Widgets();
    // Coins come first because a missing experience widget ends the method early, and the coin
    // label must still be updated then.
    if (GameObject* coins = c.coins.Get())
        if (Text* t = coins->GetComponentInChildren<Text>(true)) t->SetText(fmt::format("{0} $", R::coins));
    GameObject* experience = c.experience.Get();
    if (!experience) return;
    const GameEnums::FirePointType level =
        R::playerTruckData ? R::playerTruckData->firePointType : GameEnums::FirePointType::D_FPType;
    if (Slider* s = experience->GetComponent<Slider>()) {
        s->minValue = 0;
        // DCMP_FPType has no further threshold to fill toward, so the bar is simply drawn full as
        // 1 of 1. At other levels it shows raw experience against the next threshold: 200 with a
        // threshold of 500 fills two fifths.
        if (level == GameEnums::FirePointType::DCMP_FPType) {
            s->maxValue = 1;
            s->SetValue(1);
        } else {
            s->maxValue = float(GetNextLevelExperienceCost(GetNextLevel()));
            s->SetValue(float(R::experience));
        }
    }
    // Only English is told apart; every other language setting gets the Russian word.
    const bool english = Localization::currentLanguage() == GameEnums::Language::ENG;
    if (Text* t = experience->GetComponentInChildren<Text>(true))
        t->SetText(ShopPurchases::LevelText(level) + (english ? " level" : " уровень"));
}

} // namespace ih
