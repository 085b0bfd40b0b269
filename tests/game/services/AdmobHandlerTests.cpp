/*
 * Runs GoogleAdmobHandler against a fake network and simulated time. A stored or pressed consent
 * answer starts a one-second wait, after which one interstitial and one video are requested; the
 * tests then raise load, close, reward and failure events by hand and check shows, counters, coins
 * and retries. The play flag, the counters, the settings and the provider are shared state outside
 * the handler, so the fixture sets them up for each test. Nothing loads by itself: a test must set
 * `loaded` before a show can succeed.
 */
#include "FakeAdvertising.h"
#include "ServicesFixture.h"
#include "engine/ui/Button.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/PlayerStaticDataHandler.h"

namespace ih::test {
namespace {

class AdmobHandlerTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        auto sdk = std::make_unique<FakeAdvertising>();
        // The provider takes ownership in the next line, so the raw pointer has to be taken first.
        // It may be used only until TearDown clears the provider.
        fake = sdk.get();
        AdvertisingProvider::Set(std::move(sdk));
        // Every identifier is different, so a test can tell from the recorded string which setting
        // was used.
        Settings::Set("ads.AppID", "app-real");
        Settings::Set("ads.InterstitialAdUnitID", "unit-inter");
        Settings::Set("ads.RewardBasedVideoAdUnitID", "unit-video");
        Settings::Set("ads.TEST_InterstitialAdUnitID", "test-inter");
        Settings::Set("ads.TEST_RewardBasedVideoAdUnitID", "test-video");
        GoogleAdmobHandler::isPlaying = false;
        GoogleAdmobHandler::counters() = {};
    }
    void TearDown() override {
        // The engine goes down while the fake still exists. In the reverse order the shutdown
        // would run with the network already gone.
        EngineLoop::Shutdown();
        AdvertisingProvider::Set(nullptr);
        GoogleAdmobHandler::isPlaying = false;
        ServicesFixture::TearDown();
    }
    /// A handler as a scene would hold it; `publishing` is its authored switch.
    GoogleAdmobHandler* MakeHandler(bool publishing) {
        GameObject* go = GameObject::Create("Services");
        // Kept inactive until the switch is set, so the component wakes with `publishing` in
        // place, as it would with a value saved in a scene.
        go->SetActive(false);
        auto* h = go->AddComponent<GoogleAdmobHandler>();
        h->publishingApp = publishing;
        go->SetActive(true);
        return h;
    }
    /// The stored answer, a menu start, and the one second before both requests.
    GoogleAdmobHandler* HandlerWithAnswer(bool publishing, bool nonPersonalised) {
        // The answer must be stored before AdConsentHandle runs, or the handler would open the
        // consent window instead of requesting. The 1.1 s then passes the one-second wait with a
        // small margin.
        PlayerStaticDataHandler::SaveAdConsent(nonPersonalised);
        GoogleAdmobHandler* h = MakeHandler(publishing);
        h->AdConsentHandle();
        RunSeconds(1.1);
        return h;
    }
    FakeAdvertising* fake = nullptr;
};

TEST_F(AdmobHandlerTest, InterstitialShowsFromTheSecondPlayPressAndAgainTwoPressesAfterAClose) {
    GoogleAdmobHandler* h = HandlerWithAnswer(true, false);
    ASSERT_EQ(fake->interstitials.size(), 1u);
    // The flag belongs to this one advert; the advert requested after the close needs its own.
    fake->last()->loaded = true;

    h->ShowInterstitialAd();
    EXPECT_EQ(fake->last()->shows, 0) << "never at the first press";
    h->ShowInterstitialAd();
    EXPECT_EQ(fake->last()->shows, 1);

    fake->last()->Close(); // counter back to 0, a new advert requested
    ASSERT_EQ(fake->interstitials.size(), 2u);
    fake->last()->loaded = true;
    h->ShowInterstitialAd();
    EXPECT_EQ(fake->last()->shows, 0);
    h->ShowInterstitialAd();
    // last() is the second advert by now, so this 1 is its own first show and the total of 2 is in
    // the counters.
    EXPECT_EQ(fake->last()->shows, 1);
    EXPECT_EQ(GoogleAdmobHandler::counters().interstitialsShown, 2);
}

TEST_F(AdmobHandlerTest, AnInterstitialNotLoadedAtItsTurnShowsAtTheFirstPressItIs) {
    GoogleAdmobHandler* h = HandlerWithAnswer(true, false);
    h->ShowInterstitialAd();
    h->ShowInterstitialAd();
    h->ShowInterstitialAd();
    EXPECT_EQ(fake->last()->shows, 0);
    EXPECT_EQ(h->interstitialAdControlCounter, 3) << "the count goes on while nothing is loaded";
    fake->last()->loaded = true;
    // The fourth press shows at once, so the rule is "at least two presses" and not "exactly two"
    // or "every second one".
    h->ShowInterstitialAd();
    EXPECT_EQ(fake->last()->shows, 1);
}

TEST_F(AdmobHandlerTest, ConsentAnswersAreStoredAndShapeEveryLaterRequest) {
    struct Case {
        const char* button;
        bool stored;
        std::map<std::string, std::string> extras;
    };
    // The stored value means non-personalised, so Disagree stores true and adds npa = 1, while
    // Agree stores false and adds nothing.
    for (const Case& c : {Case{"Disagree", true, {{"npa", "1"}}}, Case{"Agree", false, {}}}) {
        SCOPED_TRACE(c.button);
        // Each case has to start without an answer; the one left by the case before would keep the
        // window shut.
        std::filesystem::remove(PlayerStaticDataHandler::AdConsentPath());
        GoogleAdmobHandler* h = MakeHandler(true);
        GameObject* window = GameObject::Create("ConsentWindow");
        window->SetActive(false);
        Button* agree = GameObject::Create("Agree")->AddComponent<Button>();
        Button* disagree = GameObject::Create("Disagree")->AddComponent<Button>();
        h->advertisementConsent = {window, agree, disagree};

        h->AdConsentHandle();
        EXPECT_TRUE(window->activeSelf()) << "no stored answer: the window asks";
        // Twice the one-second wait, so an empty list shows that the handler is waiting for the
        // answer and not just for the delay.
        RunSeconds(2);
        EXPECT_TRUE(fake->interstitials.empty()) << "nothing is requested before the answer";

        (std::string(c.button) == "Agree" ? agree : disagree)->Press();
        EXPECT_FALSE(window->activeSelf());
        ASSERT_TRUE(PlayerStaticDataHandler::LoadAdConsent());
        EXPECT_EQ(PlayerStaticDataHandler::LoadAdConsent()->showNONPersonalizedAd, c.stored);
        RunSeconds(0.5);
        EXPECT_TRUE(fake->interstitials.empty()) << "requests wait one second after the answer";
        // 0.5 + 0.7 = 1.2 s after the press, just past the wait.
        RunSeconds(0.7);
        ASSERT_EQ(fake->interstitials.size(), 1u);
        EXPECT_EQ(fake->last()->loads.back().extras, c.extras);
        ASSERT_FALSE(fake->video.loads.empty());
        EXPECT_EQ(fake->video.loads.back().first.extras, c.extras);

        // The next menu start reads the answer instead of asking.
        window->SetActive(false);
        h->AdConsentHandle();
        EXPECT_FALSE(window->activeSelf());
        RunSeconds(1.1);
        ASSERT_EQ(fake->interstitials.size(), 2u);
        EXPECT_EQ(fake->last()->loads.back().extras, c.extras);
        // The first handler keeps its place over later ones, so it has to go before the next case
        // makes its own.
        EngineLoop::Shutdown();
        SceneManager::CreateEmptyScene("test");
        // The fake outlives the engine shutdown, so its records are emptied by hand and the counts
        // of 1 and 2 hold for the next case too.
        fake->interstitials.clear();
        fake->video.loads.clear();
    }
}

TEST_F(AdmobHandlerTest, TestBuildSendsNoApplicationIdAndUsesTheSampleUnitsAndATestDevice) {
    // The stored answer is non-personalised, which would add npa in a publishing build; that makes
    // the empty extras below a real check.
    HandlerWithAnswer(false, true);
    EXPECT_TRUE(fake->initialisedWith.empty());
    ASSERT_EQ(fake->interstitials.size(), 1u);
    EXPECT_EQ(fake->last()->unit, "test-inter");
    const AdRequest& r = fake->last()->loads.back();
    EXPECT_TRUE(r.extras.empty()) << "no npa in a test request, whatever the answer";
    EXPECT_EQ(r.testDevices, std::vector<std::string>{Application::deviceUniqueIdentifier()});
    ASSERT_EQ(fake->video.loads.size(), 1u);
    EXPECT_EQ(fake->video.loads.back().second, "test-video");
    EXPECT_EQ(fake->video.loads.back().first.testDevices, r.testDevices);
}

TEST_F(AdmobHandlerTest, PublishingBuildInitialisesWithTheAppIdAndUsesTheRealUnits) {
    HandlerWithAnswer(true, false);
    EXPECT_EQ(fake->initialisedWith, std::vector<std::string>{"app-real"});
    EXPECT_EQ(fake->last()->unit, "unit-inter");
    // A publishing request must not name a test device, the counterpart of the test build above.
    EXPECT_TRUE(fake->last()->loads.back().testDevices.empty());
    EXPECT_EQ(fake->video.loads.back().second, "unit-video");
}

TEST_F(AdmobHandlerTest, EachWatchedVideoPaysItsTruncatedRewardAndSavesAtOnce) {
    PlayerStaticRunTimeData::coins = 100;
    GoogleAdmobHandler* h = HandlerWithAnswer(true, false);
    for (double reward : {25.0, 25.0, 7.9}) {
        // Showing uses up the loaded video, so it is set again for each round.
        fake->video.loaded = true;
        h->ShowRewardBasedVideo();
        fake->video.Watch(reward);
    }
    EXPECT_EQ(fake->video.shows, 3);
    // Each reward is cut to a whole number: 100 + 25 + 25 + 7 = 157. A handler subscribed twice
    // would pay a video twice and overshoot this.
    EXPECT_EQ(PlayerStaticRunTimeData::coins, 157);
    ASSERT_TRUE(PlayerStaticDataHandler::LoadData());
    EXPECT_EQ(PlayerStaticDataHandler::LoadData()->coins, 157) << "every reward is in the file";
    EXPECT_EQ(GoogleAdmobHandler::counters().rewardedPaid, 3);
    EXPECT_EQ(fake->video.OnAdRewarded.count(), 1u) << "re-subscribed once by the request after the close";
}

TEST_F(AdmobHandlerTest, ManyRequestsLeaveEachVideoHandlerSubscribedOnce) {
    GoogleAdmobHandler* h = HandlerWithAnswer(true, false);
    // There is one video object for all requests, so a request that subscribed without removing
    // the old handlers would leave 8 here: the first plus these seven.
    for (int i = 0; i < 7; ++i)
        h->RequestRewardBasedVideo();
    EXPECT_EQ(fake->video.OnAdRewarded.count(), 1u);
    EXPECT_EQ(fake->video.OnAdFailedToLoad.count(), 1u);
    EXPECT_EQ(fake->video.OnAdClosed.count(), 1u);
}

TEST_F(AdmobHandlerTest, AVideoAskedForWhileNoneIsLoadedShowsTheConnectionMessage) {
    GoogleAdmobHandler* h = MakeHandler(true);
    // Both calls, with no request made and with one still pending, must end in the same message.
    h->ShowRewardBasedVideo(); // before any request
    HandlerWithAnswer(true, false);
    h->ShowRewardBasedVideo(); // requested, not loaded yet
    EXPECT_EQ(Messages(), (std::vector<ServiceMessage>{ServiceMessage::InternetConnectionWarning,
                                                       ServiceMessage::InternetConnectionWarning}));
    EXPECT_EQ(fake->video.shows, 0);
}

TEST_F(AdmobHandlerTest, FailedLoadsAreRetriedAfterThirtyRealSeconds) {
    HandlerWithAnswer(true, false);
    fake->last()->Fail();
    fake->video.Fail();
    RunSeconds(29);
    EXPECT_EQ(fake->interstitials.size(), 1u);
    EXPECT_EQ(fake->video.loads.size(), 1u);
    // 29 + 1.5 = 30.5 s since the failures, so both retries fall between the two checks.
    RunSeconds(1.5);
    EXPECT_EQ(fake->interstitials.size(), 2u);
    EXPECT_EQ(fake->video.loads.size(), 2u);
    EXPECT_EQ(GoogleAdmobHandler::counters().loadFailures, 2);
    EXPECT_EQ(GoogleAdmobHandler::counters().retries, 2);
    // The fake holds its own reference to each advert, so the old one can still be inspected after
    // the handler has replaced it.
    EXPECT_TRUE(fake->interstitials.front()->destroyed) << "the replaced advert is released";
}

TEST_F(AdmobHandlerTest, NothingIsRequestedWhileAChaseRuns) {
    GoogleAdmobHandler* h = HandlerWithAnswer(true, false);
    fake->last()->Fail();
    fake->video.Fail();
    GoogleAdmobHandler::isPlaying = true;
    // Direct requests, overdue retries and a closed advert are three separate ways to a new
    // request, and the play flag must stop all of them.
    h->RequestInterstitial();
    h->RequestRewardBasedVideo();
    RunSeconds(31); // the retries come due during the chase
    fake->last()->Close();
    EXPECT_EQ(fake->interstitials.size(), 1u);
    EXPECT_EQ(fake->video.loads.size(), 1u);
    EXPECT_EQ(GoogleAdmobHandler::counters().retries, 0);

    GoogleAdmobHandler::isPlaying = false; // the next menu start requests again
    h->AdConsentHandle();
    RunSeconds(1.1);
    // Exactly one more of each: what was blocked during the chase is not made up for afterwards.
    EXPECT_EQ(fake->interstitials.size(), 2u);
    EXPECT_EQ(fake->video.loads.size(), 2u);
}

TEST_F(AdmobHandlerTest, TheHandlerOfALaterSceneGivesWayToTheFirst) {
    GoogleAdmobHandler* first = MakeHandler(true);
    // Marks the first handler, so the check at the end can tell that its state was kept.
    first->interstitialAdControlCounter = 1;
    GoogleAdmobHandler* second = MakeHandler(true);
    EXPECT_EQ(GoogleAdmobHandler::Instance(), first);
    RunSeconds(0.1);
    EXPECT_EQ(GoogleAdmobHandler::Instance()->interstitialAdControlCounter, 1);
    (void)second;
}

} // namespace
} // namespace ih::test
