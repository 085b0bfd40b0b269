#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/menu/Localization.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/services/ServicesMessages.h"

#include <gtest/gtest.h>

namespace ih::test {
namespace {

// Loading the bindings' library is all it takes for the menu to reach the services.
TEST(MenuBindings, FillEveryMenuHookWhenLoaded) {
    EXPECT_NE(MenuServiceHooks::ShowInterstitialAd, nullptr);
    EXPECT_NE(MenuServiceHooks::AdConsentHandle, nullptr);
    EXPECT_NE(MenuServiceHooks::ForceLogIn, nullptr);
    EXPECT_NE(MenuServiceHooks::ShowLeaderboard, nullptr);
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
        std::string (*text)();
    };
    for (GameEnums::Language language : {GameEnums::Language::ENG, GameEnums::Language::RU})
        for (const Case& c :
             {Case{ServiceMessage::InternetConnectionWarning, &WarningStrings::InternetConnectionWarning},
              Case{ServiceMessage::LogInRequestWarning, &WarningStrings::LogInRequestWarning},
              Case{ServiceMessage::GooglePSLogInSuccessfully, &WarningStrings::GooglePSLogInSuccessfully}}) {
            SCOPED_TRACE(ServicesMessages::Name(c.message));
            Localization::SetUpLanguage(language);
            window->ShowDetails(false);
            ServicesMessages::Show(c.message);
            EXPECT_TRUE(window->isShown());
            ASSERT_TRUE(window->warningText);
            EXPECT_EQ(window->warningText->text, c.text());
        }
    Localization::SetUpLanguage(GameEnums::Language::RU);
    EngineLoop::Shutdown();
    Debug::SetEchoToStderr(true);
}

} // namespace
} // namespace ih::test
