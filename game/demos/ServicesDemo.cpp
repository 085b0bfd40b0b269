/*
 * Wires a scene's buttons to the advert and play-services singletons and shows what they report.
 * Start makes sure player data exists, routes service messages into the text line, hands over the
 * consent window and only then starts the consent step; OnDestroy puts the earlier message sink
 * back. One coroutine keeps the coin text current, and under autoplay a second one presses the
 * buttons on a timed script.
 */
#include "game/demos/ServicesDemo.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GPGSIds.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/services/HouseAdvertCard.h"
#include "game/services/HouseAdvertising.h"
#include "game/services/LeaderboardWindow.h"
#include "game/services/ServicesMessages.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

namespace ih {

IH_REGISTER_COMPONENT(ServicesDemo);

namespace {

// The sink is a free function with no component to ask, so the text handle lives at file scope.
// Once the text is gone, Get() gives null and messages are dropped.
Handle<Text> g_messageLine;
ServicesMessages::Sink g_previousSink = nullptr;

void ShowInMessageLine(ServiceMessage m) {
    if (Text* line = g_messageLine.Get()) line->SetText(ServicesMessages::Name(m));
}

// Presses the close button of the house advert on screen, if there is one.
bool CloseHouseAdvert() {
    // The active provider need not be the house one; the cast then gives null and nothing is
    // closed.
    auto* house = dynamic_cast<HouseAdvertising*>(&AdvertisingProvider::sdk());
    if (!house || !house->closeAvailable()) return false;
    house->CloseCard();
    return true;
}

} // namespace

void ServicesDemo::VisitFields(FieldVisitor& v) {
    v.Field("consentWindow", consentWindow);
    v.Field("agreeButton", agreeButton);
    v.Field("disagreeButton", disagreeButton);
    v.Field("playButton", playButton);
    v.Field("videoButton", videoButton);
    v.Field("logInButton", logInButton);
    v.Field("leaderboardButton", leaderboardButton);
    v.Field("messageText", messageText);
    v.Field("coinsText", coinsText);
}

void ServicesDemo::Start() {
    // Started on its own, the demo has no saved player yet; the rewards need one to save into.
    if (!PlayerStaticRunTimeData::playerTruckData)
        PlayerStaticRunTimeData::playerTruckData = AssetDatabase::Load<TruckData>("PlayerTruckData");
    // When loading fails, a save is written from the truck data first, so that the LoadData below
    // has something to read.
    if (!PlayerStaticDataHandler::LoadData())
        PlayerStaticDataHandler::SaveData(*PlayerStaticRunTimeData::playerTruckData, {});
    PlayerStaticRunTimeData::LoadData();

    // The line is set before the sink, so the first message already has a place to go. The old
    // sink must be read before SetSink replaces it.
    g_messageLine = messageText;
    g_previousSink = ServicesMessages::sink();
    ServicesMessages::SetSink(&ShowInMessageLine);
    GoogleAdmobHandler* ads = GoogleAdmobHandler::Instance();
    GooglePlayServicesHandler* services = GooglePlayServicesHandler::Instance();
    ads->advertisementConsent = {consentWindow, agreeButton, disagreeButton};
    // Hidden before AdConsentHandle runs, so that this can't undo a window opened by that call.
    if (GameObject* w = consentWindow.Get()) w->SetActive(false);
    if (Button* b = playButton.Get()) b->onClick.AddListener([ads] { ads->ShowInterstitialAd(); });
    if (Button* b = videoButton.Get()) b->onClick.AddListener([ads] { ads->ShowRewardBasedVideo(); });
    if (Button* b = logInButton.Get()) b->onClick.AddListener([services] { services->ForceLogIn(); });
    if (Button* b = leaderboardButton.Get())
        b->onClick.AddListener([services] {
            services->ShowLeaderboard(GPGSIds::leaderboard_max_traveled_distance_per_session());
        });
    GoogleAdmobHandler::isPlaying = false;
    ads->AdConsentHandle();
    StartCoroutine(RefreshCoins());
    if (RunOptions::Get().autoplay) StartCoroutine(Autoplay());
}

void ServicesDemo::OnDestroy() {
    ServicesMessages::SetSink(g_previousSink);
}

void ServicesDemo::ShowCoins() {
    if (Text* t = coinsText.Get()) t->SetText(std::to_string(PlayerStaticRunTimeData::coins));
}

Routine ServicesDemo::RefreshCoins() {
    for (;;) {
        ShowCoins();
        // Polling in real time shows a coin change within about 0.25 s, whichever service made it,
        // even while game time is paused.
        co_await WaitForSecondsRealtime{0.25f};
    }
}

Routine ServicesDemo::Autoplay() {
    co_await WaitForSecondsRealtime{1.5f};
    if (GameObject* w = consentWindow.Get(); w && w->activeSelf() && disagreeButton) disagreeButton->Press();
    co_await WaitForSecondsRealtime{3};
    playButton->Press();
    playButton->Press();
    co_await WaitForSecondsRealtime{3.5f};
    // Tries at once and then every half second, 20 times at most, so an advert that never becomes
    // closable holds the script up for about 10 s and no longer.
    for (int tries = 0; tries < 20 && !CloseHouseAdvert(); ++tries)
        co_await WaitForSecondsRealtime{0.5f};
    co_await WaitForSecondsRealtime{3};
    videoButton->Press();
    co_await WaitForSecondsRealtime{10.5f};
    CloseHouseAdvert();
    co_await WaitForSecondsRealtime{1};
    logInButton->Press();
    co_await WaitForSecondsRealtime{1};
    leaderboardButton->Press();
    co_await WaitForSecondsRealtime{3};
    if (LeaderboardWindow* window = LeaderboardWindow::current()) window->Close();
    Debug::Log("services demo: done");
}

} // namespace ih
