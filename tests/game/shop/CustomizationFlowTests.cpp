// The customization screen as authored in the menu scene: offers on the preview truck, purchases
// through the buttons, the gun section's select-gun buttons and stats, and the shared buttons
// keeping one action however often the screen is entered.
#include "tests/game/session/SessionFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/Localization.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/ShopCosts.h"
#include "game/menu/ShopGunHandler.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/FirePoint.h"

namespace ih::test {
namespace {

using F = GameEnums::FirePointType;
using Lang = GameEnums::Language;
using RunTime = PlayerStaticRunTimeData;

// Tests act through button presses and then compare three places: the preview truck on screen, the
// shop's working copy in RunTime::customizationTruckData, and the player's own data, which only a
// purchase may change.
class CustomizationFlow : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        LayerMask::LoadNames("assets/project.json");
        Input::Reset();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        Localization::SetUpLanguage(Lang::ENG);
    }
    // Input is cleared while the scene still exists, and the language is set back last, since it
    // is shared with tests outside this fixture.
    void TearDown() override {
        Input::Reset();
        SessionFixture::TearDown();
        Localization::SetUpLanguage(Lang::RU);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::RunFrame(1.0 / 30.0);
    }
    /// A save with these coins and experience (and a recorded distance), then the menu scene.
    MenuHandler* OpenMenu(int32_t coins, int32_t experience, F level = F::D_FPType) {
        player->ResetData();
        // The level is set after the reset so that the reset cannot overwrite it.
        player->firePointType = level;
        RunTime::coins = coins;
        RunTime::experience = experience;
        RunTime::maxTraveledDistancePerSession = 300;
        // The scene is loaded after this save, so coins, experience and level have to be in place
        // before it. The session figures are all zero because no chase was driven.
        EXPECT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(0, 0, 0)));
        // A failed load returns null and leaves shop unset, so each test asserts the result before
        // it touches the screen.
        if (!SceneManager::LoadSceneNow("MainMenuWithCustomization")) return nullptr;
        Frames(2);
        // Both handlers are looked up anew after each load, because a test may open the menu more
        // than once and a pointer from the previous scene must not be kept.
        shop = CustomizationHandler::Instance();
        return MenuHandler::Instance();
    }
    /// Into the customization screen, the new-level message closed if it came.
    void Enter(MenuHandler* m) {
        m->mainMenu.CustomizeButton->Press();
        WarningWindow* w = WarningWindow::Instance();
        if (w->isShown()) w->okButton->Press();
    }
    // Dereferences shop, so it may be used only after OpenMenu has succeeded.
    Customization& ui() { return shop->customization; }
    // An empty handle counts as not shown, so the checks for hidden parts do not need a null test
    // of their own.
    static bool Shows(const Handle<GameObject>& go) { return go && go->activeInHierarchy(); }
    static bool Shows(const Handle<Button>& b) { return b && b->gameObject()->activeInHierarchy(); }
    static std::string ChildText(const Handle<Button>& b) { return b->GetComponentInChildren<Text>(true)->text; }
    static std::string FirstText(const Handle<GameObject>& go) { return go->GetComponentInChildren<Text>(true)->text; }
    static Truck* Preview() { return CustomizationHandler::PreviewTruck(); }
    // Prices and thresholds are read from the game's own cost assets, so the expectations follow
    // when those are rebalanced.
    static std::int32_t Price(std::string_view item) {
        return AssetDatabase::Load<ShopCosts>("ShopCoinCosts")->ItemsCost(item);
    }
    static std::int32_t Threshold(F level) {
        return AssetDatabase::Load<ShopCosts>("ShopExperienceCosts")->ItemsCost(EnumToName(level));
    }
    // An empty string stands for no message, which lets one comparison cover both the shown and
    // the hidden window.
    static std::string Message() {
        WarningWindow* w = WarningWindow::Instance();
        return w->isShown() ? w->warningText->text : std::string();
    }

    CustomizationHandler* shop = nullptr;
};

TEST_F(CustomizationFlow, ChangeOffersModelsInOrderWithTheirPercentAndWrapsToTheFirstWithoutThePanel) {
    MenuHandler* m = OpenMenu(0, 0);
    ASSERT_TRUE(m);
    Enter(m);
    ui().TrucksSectionButton->Press();
    ui().ChangeTruckButton->Press();
    EXPECT_EQ(Preview()->truckData()->truckType, GameEnums::Truck::FLATNOSE);
    ASSERT_TRUE(Shows(ui().TruckInfoWindow));
    EXPECT_NE(FirstText(ui().TruckInfoWindow).find(" <color=green>10</color> percent"), std::string::npos);
    EXPECT_FALSE(Shows(ui().UpgradeFirePointButton));
    EXPECT_TRUE(Shows(ui().BuyButton));
    EXPECT_EQ(ChildText(ui().BuyButton), std::to_string(Price("FLATNOSE")) + "$");
    // Each press moves one model on and adds ten to the percentage, so the first press reads 10
    // and the seventh 70. The eighth comes back to APACH, the model the player starts with, which
    // has no panel.
    for (int press = 2; press <= 7; ++press)
        ui().ChangeTruckButton->Press();
    EXPECT_NE(FirstText(ui().TruckInfoWindow).find(">70</color>"), std::string::npos);
    ui().ChangeTruckButton->Press(); // the eighth
    EXPECT_EQ(Preview()->truckData()->truckType, GameEnums::Truck::APACH);
    EXPECT_FALSE(Shows(ui().TruckInfoWindow));
    // Russian texts end in their own word.
    Localization::SetUpLanguage(Lang::RU);
    // After the wrap the cycle starts over, so this press offers the first model again with 10
    // percent, now with the Russian ending.
    ui().ChangeTruckButton->Press();
    EXPECT_NE(FirstText(ui().TruckInfoWindow).find(" <color=green>10</color> процентов"), std::string::npos);
}

TEST_F(CustomizationFlow, BackingOutOfAnOfferRestoresThePlayersOwnTruckAndLevel) {
    // 1 << 20 is 1,048,576 coins and experience points, plenty for these offers, so an unchanged
    // balance at the end cannot be put down to a lack of money.
    MenuHandler* m = OpenMenu(1 << 20, 1 << 20);
    ASSERT_TRUE(m);
    Enter(m);
    ui().TrucksSectionButton->Press();
    ui().ChangeTruckButton->Press();
    ui().ChangeTruckButton->Press();
    EXPECT_EQ(Preview()->truckData()->truckType, GameEnums::Truck::GAZ);
    m->backButton()->Press();
    EXPECT_EQ(Preview()->truckData()->truckType, GameEnums::Truck::APACH);
    // The preview and the working copy are both checked, since resetting only the visible truck
    // would leave the abandoned model in the shop's data.
    EXPECT_EQ(RunTime::customizationTruckData->truckType, GameEnums::Truck::APACH);
    EXPECT_TRUE(Shows(ui().ChangeTruckButton));
    EXPECT_TRUE(Shows(ui().UpgradeFirePointButton));
    EXPECT_FALSE(Shows(ui().BuyButton));
    ui().UpgradeFirePointButton->Press();
    EXPECT_EQ(Preview()->truckData()->firePointType, F::DM_FPType);
    // While a level is on offer the model button is hidden, just as a model offer hides the level
    // button, so only one offer is open at a time.
    EXPECT_FALSE(Shows(ui().ChangeTruckButton));
    m->backButton()->Press();
    EXPECT_EQ(Preview()->truckData()->firePointType, F::D_FPType);
    EXPECT_EQ(RunTime::customizationTruckData->firePointType, F::D_FPType);
    EXPECT_EQ(RunTime::coins, 1 << 20) << "nothing was bought";
    EXPECT_EQ(player->truckType, GameEnums::Truck::APACH);
}

TEST_F(CustomizationFlow, ButtonsBuyWhatTheyOfferAndAFailedPurchaseKeepsTheOffer) {
    // The coins cover the truck and leave the level's price less one. The experience is exactly at
    // the threshold, which is enough to buy, although the new-level message needs a point more.
    MenuHandler* m = OpenMenu(Price("FLATNOSE") + Price("DM_FPType") - 1, Threshold(F::DM_FPType));
    ASSERT_TRUE(m);
    Enter(m);
    ui().TrucksSectionButton->Press();
    ui().ChangeTruckButton->Press();
    ui().BuyButton->Press();
    EXPECT_EQ(player->truckType, GameEnums::Truck::FLATNOSE);
    EXPECT_FALSE(Shows(ui().BuyButton));
    EXPECT_TRUE(Shows(ui().UpgradeFirePointButton));
    EXPECT_EQ(FirstText(ui().coins), std::to_string(Price("DM_FPType") - 1) + " $");
    // One coin short of the level: the message, and the offer stays.
    ui().UpgradeFirePointButton->Press();
    ui().BuyButton->Press();
    EXPECT_EQ(Message(), WarningStrings::DontHaveMoney());
    WarningWindow::Instance()->okButton->Press();
    EXPECT_EQ(player->firePointType, F::D_FPType);
    EXPECT_TRUE(Shows(ui().BuyButton));
    EXPECT_EQ(Preview()->truckData()->firePointType, F::DM_FPType) << "still on offer";
    RunTime::coins += 1;
    // The same button is pressed again without reopening the offer, so the refused purchase must
    // have left the offer ready to complete.
    ui().BuyButton->Press();
    EXPECT_EQ(player->firePointType, F::DM_FPType);
    EXPECT_EQ(RunTime::coins, 0);
    EXPECT_EQ(RunTime::experience, Threshold(F::DM_FPType)) << "experience is never spent";
    // The level is read back from the save, which shows that the purchase was written out and not
    // just held in memory. The record stores it as an integer, hence the cast.
    EXPECT_EQ(PlayerStaticDataHandler::LoadData()->firePointType, int(F::DM_FPType));
    EXPECT_EQ(FirstText(ui().experience), "2 level");
}

TEST_F(CustomizationFlow, TheNewLevelMessageNeedsOnePointMoreThanTheThreshold) {
    for (int extra : {0, 1}) {
        MenuHandler* m = OpenMenu(0, Threshold(F::DM_FPType) + extra);
        ASSERT_TRUE(m);
        // The button is pressed directly because Enter would close the message before it could be
        // read. With 0 extra points the screen opens without one; with 1 it appears.
        m->mainMenu.CustomizeButton->Press();
        EXPECT_EQ(Message(), extra ? WarningStrings::CanImproveTruck() : std::string()) << extra;
    }
}

TEST_F(CustomizationFlow, AtTheTopLevelTheLabelReadsMaxOverAFullBarAndUpgradeStillCharges) {
    // The price plus five leaves exactly 5 coins, which shows that the charge was made once
    // although the level has nowhere higher to go.
    MenuHandler* m = OpenMenu(Price("DCMP_FPType") + 5, Threshold(F::DCMP_FPType), F::DCMP_FPType);
    ASSERT_TRUE(m);
    Enter(m);
    EXPECT_EQ(FirstText(ui().experience), "Max level");
    Slider* bar = ui().experience->GetComponent<Slider>();
    EXPECT_EQ(bar->maxValue, 1);
    EXPECT_EQ(bar->value, 1);
    ui().TrucksSectionButton->Press();
    ui().UpgradeFirePointButton->Press();
    EXPECT_EQ(ChildText(ui().BuyButton), std::to_string(Price("DCMP_FPType")) + "$");
    ui().BuyButton->Press();
    EXPECT_EQ(RunTime::coins, 5);
    EXPECT_EQ(player->firePointType, F::DCMP_FPType);
}

TEST_F(CustomizationFlow, GunPointsGetAButtonEachAndShopTheirGun) {
    MenuHandler* m = OpenMenu(1 << 20, 0);
    ASSERT_TRUE(m);
    Enter(m);
    ui().GunSectionButton->Press();
    // The expected number of buttons comes from the gun points on the preview truck, so the test
    // follows the truck and not a fixed count.
    const size_t points = Preview()->firePoint->gunsPoints.size();
    ASSERT_EQ(ui().selectGunButtons.size(), points);
    ASSERT_GE(points, 3u);
    // A mounted gun shows its three stats at its levels.
    GameObject* doors = GameObject::Find("SelectGunDoorsRight");
    ASSERT_TRUE(doors);
    doors->GetComponent<Button>()->Press();
    EXPECT_TRUE(Shows(ui().RateOfFireStat));
    EXPECT_EQ(ui().DamageStat->GetComponent<Slider>()->value, 1);
    Button* rate = ui().RateOfFireStat->GetComponentInChildren<Button>(true);
    EXPECT_EQ(rate->GetComponentInChildren<Text>(true)->text, "+ (1000 $)");
    // The first step costs 1000 and the second 1500, together the 2500 missing from the balance
    // below. The third press finds the label at "max" and must take nothing.
    rate->Press();
    rate->Press();
    EXPECT_EQ(rate->GetComponentInChildren<Text>(true)->text, "max");
    rate->Press(); // at the top: nothing
    EXPECT_EQ(RunTime::coins, (1 << 20) - 2500);
    m->backButton()->Press();
    // An empty point shows only the change button; the first offer is the first model.
    GameObject* body = GameObject::Find("SelectGunBodyRight");
    ASSERT_TRUE(body);
    body->GetComponent<Button>()->Press();
    EXPECT_FALSE(Shows(ui().RateOfFireStat));
    EXPECT_TRUE(Shows(ui().ChangeGunButton));
    // Each row is one press of the change button, in order. The ninth repeats the first model,
    // which shows that the offers wrap after eight and do not pass through an empty point.
    const struct {
        const char* model;
        const char* panelPrefix; // "" for a hidden panel
    } offers[] = {{"TurretGun1_Level0", ""},         {"TurretGun1_Level1", ""},
                  {"TurretGun2_Level0", "Targeting"}, {"TurretGun2_Level1", "Targeting"},
                  {"TurretGun3_Level0", "Rate"},      {"TurretGun3_Level1", "Rate"},
                  {"RocketLauncher1", ""},            {"RocketLauncher2", ""},
                  {"TurretGun1_Level0", ""}};
    for (const auto& o : offers) {
        ui().ChangeGunButton->Press();
        EXPECT_EQ(ChildText(ui().BuyButton), std::to_string(Price(o.model)) + "$") << o.model;
        EXPECT_EQ(Shows(ui().GunInfoWindow), *o.panelPrefix != 0) << o.model;
        if (*o.panelPrefix) {
            // rfind with position 0 can match only at the start, so this requires the panel text
            // to begin with the prefix.
            EXPECT_EQ(FirstText(ui().GunInfoWindow).rfind(o.panelPrefix, 0), 0u) << o.model;
        }
    }
    // Not bought: going back drops the offer from the preview and from the shop's copy.
    m->backButton()->Press();
    FirePoint* fp = Preview()->firePoint.Get();
    GunPoint* bodyRight = fp->FindGunPoint("BodyRight");
    ASSERT_TRUE(bodyRight);
    Transform* mount = bodyRight->gunsLocation->transform();
    for (int i = 0; i < mount->childCount(); ++i) {
        GameObject* child = mount->GetChild(i)->gameObject();
        // The mount may have children that are not guns, so only a child whose name is a gun model
        // counts. Such a child may remain as long as it is inactive.
        const bool gun = EnumFromName<GameEnums::Gun>(child->name()).has_value();
        EXPECT_FALSE(gun && child->activeSelf()) << child->name() << " still shows on BodyRight";
    }
    // The visible truck, the shop's copy and the player's data are separate, so an offer could
    // linger in one while the others are right; all three must show the point empty.
    EXPECT_EQ(RunTime::customizationTruckData->firePointData->GetConfigOnLocation("BodyRight")->gunType,
              GameEnums::Gun::None);
    EXPECT_EQ(player->firePointData->GetConfigOnLocation("BodyRight")->gunType, GameEnums::Gun::None);
}

TEST_F(CustomizationFlow, EveryButtonKeepsOneActionHoweverOftenTheScreenIsEntered) {
    MenuHandler* m = OpenMenu(0, 0);
    ASSERT_TRUE(m);
    for (int round = 0; round < 3; ++round) {
        Enter(m);
        ui().TrucksSectionButton->Press();
        ui().ChangeTruckButton->Press();
        // Each press of back undoes one step, so a round needs four: the truck offer, the truck
        // section, the gun section and the screen. A listener added twice would run twice and
        // leave too early.
        m->backButton()->Press(); // the offer
        m->backButton()->Press(); // the section
        ui().GunSectionButton->Press();
        m->backButton()->Press(); // the section and its buttons
        EXPECT_TRUE(ui().selectGunButtons.empty());
        m->backButton()->Press(); // the screen
        EXPECT_EQ(m->menu->currentState(), MainMenuState::Instance());
    }
    Enter(m);
    // These buttons are set up again on each entry, and this is the fourth. A count of 1 means
    // that earlier actions were replaced; if they were added, it would grow with each visit.
    for (Button* b : {ui().TrucksSectionButton.Get(), ui().GunSectionButton.Get(), m->backButton()})
        EXPECT_EQ(b->onClick.listenerCount(), 1u) << b->gameObject()->name();
    ui().TrucksSectionButton->Press();
    EXPECT_EQ(ui().ChangeTruckButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(ui().UpgradeFirePointButton->onClick.listenerCount(), 1u);
    // One model step per press: the handler's count survived the visits (three presses before).
    ui().ChangeTruckButton->Press();
    // Three rounds with one press each, plus this press, make 4. Backing out restores the preview
    // but not the count, so the next visit goes on to the fourth model instead of starting at
    // FLATNOSE. Two actions on the button would have moved it further.
    EXPECT_EQ(shop->truckTypeCount, 4);
    EXPECT_EQ(Preview()->truckData()->truckType, GameEnums::Truck::KENWORTH);
}

} // namespace
} // namespace ih::test
