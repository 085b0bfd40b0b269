/*
 * Checks that the menu reaches the advertising and message services through its hooks, up to a
 * coin payment seen in the real shop. The first test only looks at the hooks, the second sends
 * messages through ServicesMessages and reads the warning window, and the last presses the shop's
 * button with a fake network behind it. That network's events are raised by hand, so the test
 * decides their order. Language, provider and counters are global state, which is why set-up and
 * tear-down put them into a known condition.
 */
#include "FakeAdvertising.h"
#include "tests/game/session/SessionFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/Localization.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/services/ServicesMessages.h"
#include "game/session/PlayerStaticDataHandler.h"

#include <gtest/gtest.h>

namespace ih::test {
namespace {

// Loading the bindings' library is all it takes for the menu to reach the services.
TEST(MenuBindings, FillEveryMenuHookWhenLoaded) {
    EXPECT_NE(MenuServiceHooks::ShowInterstitialAd, nullptr);
    EXPECT_NE(MenuServiceHooks::AdConsentHandle, nullptr);
    EXPECT_NE(MenuServiceHooks::ForceLogIn, nullptr);
    EXPECT_NE(MenuServiceHooks::ShowLeaderboard, nullptr);
    EXPECT_NE(MenuServiceHooks::ShowRewardBasedVideo, nullptr);
    // Without a sink, the messages of the next test would have no way to the window.
    EXPECT_NE(ServicesMessages::sink(), nullptr);
}

TEST(MenuBindings, PlayerMessagesShowInTheMessageWindowInTheCurrentLanguage) {
    Debug::SetEchoToStderr(false);
    AssetDatabase::SetRoot("assets");
    SceneManager::CreateEmptyScene("messages");
    ASSERT_TRUE(Instantiate(AssetDatabase::FindTemplate("WarningWindow")));
    WarningWindow* window = WarningWindow::Instance();
    struct Case {
        ServiceMessage message;
        // A function and not a string, because the text must be looked up after SetUpLanguage has
        // chosen the language of the case.
        std::string (*text)();
    };
    for (GameEnums::Language language : {GameEnums::Language::ENG, GameEnums::Language::RU})
        for (const Case& c :
             {Case{ServiceMessage::InternetConnectionWarning, &WarningStrings::InternetConnectionWarning},
              Case{ServiceMessage::LogInRequestWarning, &WarningStrings::LogInRequestWarning},
              Case{ServiceMessage::GooglePSLogInSuccessfully, &WarningStrings::GooglePSLogInSuccessfully}}) {
            SCOPED_TRACE(ServicesMessages::Name(c.message));
            Localization::SetUpLanguage(language);
            // Hides the window left open by the previous case; otherwise isShown would hold even
            // if Show did nothing.
            window->ShowDetails(false);
            ServicesMessages::Show(c.message);
            EXPECT_TRUE(window->isShown());
            ASSERT_TRUE(window->warningText);
            EXPECT_EQ(window->warningText->text, c.text());
        }
    // Language is global, so it goes back to Russian for the tests that run after this one.
    Localization::SetUpLanguage(GameEnums::Language::RU);
    EngineLoop::Shutdown();
    Debug::SetEchoToStderr(true);
}

// The shop's coin button in the real menu scene, with a network the test drives by hand.
class CoinButton : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        LayerMask::LoadNames("assets/project.json");
        Input::Reset();
        Physics::SetGravity(Vec3(0, -9.81f, 0));
        Localization::SetUpLanguage(GameEnums::Language::ENG);
        auto sdk = std::make_unique<FakeAdvertising>();
        // The provider takes ownership in the next line, so the plain pointer is fetched before
        // the move. It must not be used once TearDown has replaced the provider.
        fake = sdk.get();
        AdvertisingProvider::Set(std::move(sdk));
        // Both are static and would carry over from an earlier test; the count of paid videos at
        // the end relies on starting from zero.
        GoogleAdmobHandler::isPlaying = false;
        GoogleAdmobHandler::counters() = {};
    }
    void TearDown() override {
        // The scene goes down first, while the advertising provider its objects use is still in
        // place.
        EngineLoop::Shutdown();
        AdvertisingProvider::Set(nullptr);
        Input::Reset();
        SessionFixture::TearDown();
        Localization::SetUpLanguage(GameEnums::Language::RU);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    /// The menu with 100 coins saved and consent answered, its adverts requested, in the shop.
    Button* OpenShop() {
        // The coins are set before SaveData so that the save file holds them when the menu scene
        // loads; the empty session adds nothing, hence the 100 $ shown at first.
        PlayerStaticRunTimeData::coins = 100;
        EXPECT_TRUE(PlayerStaticDataHandler::SaveData(*player, PlayerSessionData(0, 0, 0)));
        PlayerStaticDataHandler::SaveAdConsent(false);
        // Consent is saved before this load so that the menu finds it answered and goes on to
        // request its adverts.
        if (!SceneManager::LoadSceneNow("MainMenuWithCustomization")) return nullptr;
        Frames(40); // past the request a second after the menu starts
        EXPECT_FALSE(fake->video.loads.empty()) << "the menu asked for a video";
        MenuHandler::Instance()->mainMenu.CustomizeButton->Press();
        // A message window may lie over the shop after the press; it is dismissed so that a later
        // isShown can only come from the coin button.
        if (WarningWindow::Instance()->isShown()) WarningWindow::Instance()->okButton->Press();
        GameObject* coins = CustomizationHandler::Instance()->customization.coins.Get();
        return coins ? coins->GetComponentInChildren<Button>(true) : nullptr;
    }
    static std::string CoinsShown() {
        return CustomizationHandler::Instance()
            ->customization.coins->GetComponentInChildren<Text>(true)
            ->text;
    }
    // Reads the save file again and not the running data, so it proves that the payment was
    // written. -1 means that nothing could be loaded, a value no expectation here accepts.
    static std::int32_t CoinsSaved() {
        auto saved = PlayerStaticDataHandler::LoadData();
        return saved ? saved->coins : -1;
    }
    FakeAdvertising* fake = nullptr;
};

// Each video of one visit pays, is saved at once and shows on the shop's coin display, whichever
// of its two events the network sends first; without a video the player is told to connect.
TEST_F(CoinButton, PlaysARewardedVideoWhosePaymentTheShopShowsAtOnce) {
    Button* button = OpenShop();
    ASSERT_TRUE(button);
    ASSERT_EQ(CoinsShown(), "100 $");

    // The fake reports a video as ready only when the test says so, which stands for a finished
    // load.
    fake->video.loaded = true;
    button->Press();
    EXPECT_EQ(fake->video.shows, 1);
    fake->video.Watch(25.0); // rewarded, then closed
    EXPECT_EQ(CoinsShown(), "125 $");
    EXPECT_EQ(CoinsSaved(), 125);

    fake->video.loaded = true;
    button->Press();
    EXPECT_EQ(fake->video.shows, 2);
    // The payment arrives after the close here, so closing must not drop the handling of the
    // reward.
    fake->video.OnAdClosed.Invoke(); // some networks close before they reward
    // Only whole coins are paid: 125 and 25.9 give 150, where rounding would give 151.
    fake->video.OnAdRewarded.Invoke(25.9);
    EXPECT_EQ(CoinsShown(), "150 $");
    EXPECT_EQ(CoinsSaved(), 150);
    EXPECT_EQ(GoogleAdmobHandler::counters().rewardedPaid, 2);

    // With no video ready the press must not call Show, so the count stays at 2 and the connection
    // message appears in its place.
    fake->video.loaded = false;
    button->Press();
    EXPECT_EQ(fake->video.shows, 2);
    ASSERT_TRUE(WarningWindow::Instance()->isShown());
    EXPECT_EQ(WarningWindow::Instance()->warningText->text, WarningStrings::InternetConnectionWarning());
    EXPECT_EQ(CoinsShown(), "150 $");
}

} // namespace
} // namespace ih::test
