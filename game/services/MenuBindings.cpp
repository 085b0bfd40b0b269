// Connects the advertising and leaderboard handlers to the menu: the menu's service hooks (Play,
// the consent check at menu start, the log-in button, the statistics' leaderboard buttons, the
// shop's coin button), the shop's coin display after a rewarded video and the player messages,
// which go to the message window. The handlers sit below the menu, so this part
// plugs them in when its library is loaded.
#include "engine/core/FindObjects.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/services/ServicesMessages.h"

namespace ih {
namespace {

void ShowInterstitialAd() {
    GoogleAdmobHandler::Instance()->ShowInterstitialAd();
}

void AdConsentHandle() {
    GoogleAdmobHandler* ads = GoogleAdmobHandler::Instance();
    const AdvertisementConsent& window = MenuHandler::Instance()->advertisementConsent;
    ads->advertisementConsent = {window.AdvertisementConsentWindow, window.AgreeButton,
                                 window.DisagreeButton};
    ads->AdConsentHandle();
}

void ForceLogIn() {
    GooglePlayServicesHandler::Instance()->ForceLogIn();
}

void ShowLeaderboard(const std::string& leaderBoardID) {
    GooglePlayServicesHandler::Instance()->ShowLeaderboard(leaderBoardID);
}

void ShowRewardBasedVideo() {
    GoogleAdmobHandler::Instance()->ShowRewardBasedVideo();
}

// Looked for, not asked for: outside the menu scene there is no shop, and Instance() would make one.
void ShowVideoCoins() {
    if (FindObjectOfType<CustomizationHandler>()) CustomizationState::RefreshPlayerStats();
}

void ShowMessage(ServiceMessage message) {
    std::string text;
    switch (message) {
    case ServiceMessage::InternetConnectionWarning:
        text = WarningStrings::InternetConnectionWarning();
        break;
    case ServiceMessage::LogInRequestWarning:
        text = WarningStrings::LogInRequestWarning();
        break;
    case ServiceMessage::GooglePSLogInSuccessfully:
        text = WarningStrings::GooglePSLogInSuccessfully();
        break;
    }
    WarningWindow::Instance()->ShowWarning(text);
}

const bool g_bound = [] {
    MenuServiceHooks::ShowInterstitialAd = &ShowInterstitialAd;
    MenuServiceHooks::AdConsentHandle = &AdConsentHandle;
    MenuServiceHooks::ForceLogIn = &ForceLogIn;
    MenuServiceHooks::ShowLeaderboard = &ShowLeaderboard;
    MenuServiceHooks::ShowRewardBasedVideo = &ShowRewardBasedVideo;
    GoogleAdmobHandler::onVideoCoins = &ShowVideoCoins;
    ServicesMessages::SetSink(&ShowMessage);
    return true;
}();

} // namespace
} // namespace ih
