/*
 * Requests, shows and retries the interstitial advert and the rewarded video, and pays out the
 * video's coins. AdConsentHandle starts the flow: a stored or newly given consent answer leads to
 * LateAdRequest, which makes the first request for each kind. From then on the close and failure
 * events drive further requests. While isPlaying is set, requests return at once, which also ends
 * a pending retry chain. The interstitial is a new object for each request, whereas the video
 * object belongs to the network and is shared, so its handlers must be removed before they are
 * added again.
 */
#include "game/services/GoogleAdmobHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GoogleDataHolder.h"
#include "game/services/ServicesMessages.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ih {

IH_REGISTER_COMPONENT(GoogleAdmobHandler);

using Admob = GoogleDataHolder::AdmobData;

// Shared by the whole process, so the totals outlive any one handler.
GoogleAdmobHandler::Counters& GoogleAdmobHandler::counters() {
    static Counters c;
    return c;
}

void GoogleAdmobHandler::VisitFields(FieldVisitor& v) {
    v.Field("publishingApp", publishingApp);
}

void GoogleAdmobHandler::Awake() {
    // Every scene may carry one; the first keeps itself for the whole run and later ones go.
    if (Instance() != this) {
        // Tells OnDestroy that this copy subscribed to nothing and has nothing to release.
        m_duplicate = true;
        GameObject::Destroy(this);
        return;
    }
    GameObject::DontDestroyOnLoad(gameObject());
    if (publishingApp) AdvertisingProvider::sdk().Initialize(Admob::AppID());
    interstitialAdControlCounter = 0;
    // The lambda captures nothing, so the report can still call it after this object is gone.
    RunReport::SetSection("ads", [] {
        const Counters& c = counters();
        return nlohmann::json{{"interstitials_shown", c.interstitialsShown},
                              {"rewarded_paid", c.rewardedPaid},
                              {"load_failures", c.loadFailures},
                              {"retries", c.retries}};
    });
}

void GoogleAdmobHandler::OnDestroy() {
    if (m_duplicate) return;
    // The network outlives this object: leave nothing of it subscribed.
    if (interstitial) interstitial->Destroy();
    // The advert is shared, so dropping this pointer alone might not end it; hence the Destroy
    // before.
    interstitial.reset();
    if (rewardBasedVideo) UnsubscribeRewardBasedVideo();
    rewardBasedVideo = nullptr;
}

void GoogleAdmobHandler::AdConsentHandle() {
    const std::optional<AdvertisementConsentData> stored = PlayerStaticDataHandler::LoadAdConsent();
    // Without a stored answer nothing is requested until the player presses one of the two
    // buttons.
    if (!stored) {
        ShowAdConsent();
        return;
    }
    showNONPersonalizedAd = stored->showNONPersonalizedAd;
    StartCoroutine(LateAdRequest());
}

void GoogleAdmobHandler::ShowAdConsent() {
    const AdvertisementConsent& c = advertisementConsent;
    if (GameObject* window = c.AdvertisementConsentWindow.Get()) window->SetActive(true);
    // The value passed is the non-personalised flag, not the consent: agreeing saves false,
    // disagreeing saves true.
    if (Button* agree = c.AgreeButton.Get()) agree->onClick.AddListener([this] { SaveAdConsent(false); });
    if (Button* disagree = c.DisagreeButton.Get())
        disagree->onClick.AddListener([this] { SaveAdConsent(true); });
}

void GoogleAdmobHandler::SaveAdConsent(bool answer) {
    PlayerStaticDataHandler::SaveAdConsent(answer);
    showNONPersonalizedAd = answer;
    if (GameObject* window = advertisementConsent.AdvertisementConsentWindow.Get()) window->SetActive(false);
    StartCoroutine(LateAdRequest());
}

Routine GoogleAdmobHandler::LateAdRequest() {
    co_await WaitForSecondsRealtime{kLateRequestSeconds};
    RequestRewardBasedVideo();
    RequestInterstitial();
}

AdRequest GoogleAdmobHandler::BuildRequest() const {
    AdRequest::Builder builder;
    if (publishingApp) {
        // The extra is added only for non-personalised adverts; personalised ones send no such
        // key.
        if (showNONPersonalizedAd) builder.AddExtra("npa", "1");
    } else {
        builder.AddTestDevice(Application::deviceUniqueIdentifier());
    }
    return builder.Build();
}

void GoogleAdmobHandler::RequestInterstitial() {
    if (isPlaying) return;
    // The old advert is released so that a load still under way cannot start a second retry chain.
    if (interstitial) interstitial->Destroy();
    interstitial = AdvertisingProvider::sdk().CreateInterstitial(
        publishingApp ? Admob::InterstitialAdUnitID() : Admob::TEST_InterstitialAdUnitID());
    // Subscribed before the load: a network may answer at once.
    interstitial->OnAdFailedToLoad.Add<&GoogleAdmobHandler::Interstitial_OnAdFailedToLoad>(this);
    interstitial->OnAdClosed.Add<&GoogleAdmobHandler::Interstitial_OnAdClosed>(this);
    interstitial->LoadAd(BuildRequest());
}

void GoogleAdmobHandler::Interstitial_OnAdClosed() {
    // Closing an advert restarts the count, so at least two more calls to ShowInterstitialAd come
    // before the next one.
    interstitialAdControlCounter = 0;
    RequestInterstitial();
}

void GoogleAdmobHandler::Interstitial_OnAdFailedToLoad(const std::string& message) {
    counters().loadFailures++;
    Debug::Log("interstitial advert failed to load: " + message);
    // Retried after a wait, not directly: a network that fails inside LoadAd would otherwise
    // recurse without end.
    StartCoroutine(RetryInterstitial());
}

Routine GoogleAdmobHandler::RetryInterstitial() {
    co_await WaitForSecondsRealtime{kRetrySeconds};
    // Counted only when the request below will really go out.
    if (!isPlaying) counters().retries++;
    RequestInterstitial();
}

void GoogleAdmobHandler::ShowInterstitialAd() {
    interstitialAdControlCounter += 1;
    // The first call never shows an advert. If none is loaded at the second call, the count stays
    // at 2 or more, so the next call that finds one loaded shows it.
    if (interstitialAdControlCounter >= 2 && interstitial && interstitial->IsLoaded()) {
        counters().interstitialsShown++;
        interstitial->Show();
    }
}

// Needs rewardBasedVideo to be set; OnDestroy checks it and RequestRewardBasedVideo assigns it
// just before.
void GoogleAdmobHandler::UnsubscribeRewardBasedVideo() {
    IRewardBasedVideoAd& v = *rewardBasedVideo;
    // Ten times over: earlier requests on the shared object may each have left one behind.
    for (int i = 0; i < 10; ++i) {
        v.OnAdRewarded.Remove(
            decltype(v.OnAdRewarded)::Bind<&GoogleAdmobHandler::RewardBasedVideo_OnAdRewarded>(this));
        v.OnAdFailedToLoad.Remove(
            decltype(v.OnAdFailedToLoad)::Bind<&GoogleAdmobHandler::RewardBasedVideo_OnAdFailedToLoad>(this));
        v.OnAdClosed.Remove(
            decltype(v.OnAdClosed)::Bind<&GoogleAdmobHandler::RewardBasedVideo_OnAdClosed>(this));
    }
}

void GoogleAdmobHandler::RequestRewardBasedVideo() {
    if (isPlaying) return;
    rewardBasedVideo = &AdvertisingProvider::sdk().RewardBasedVideo();
    // Without this each request would add another set of handlers, and one reward would be paid
    // several times.
    UnsubscribeRewardBasedVideo();
    rewardBasedVideo->OnAdRewarded.Add<&GoogleAdmobHandler::RewardBasedVideo_OnAdRewarded>(this);
    rewardBasedVideo->OnAdFailedToLoad.Add<&GoogleAdmobHandler::RewardBasedVideo_OnAdFailedToLoad>(this);
    rewardBasedVideo->OnAdClosed.Add<&GoogleAdmobHandler::RewardBasedVideo_OnAdClosed>(this);
    rewardBasedVideo->LoadAd(BuildRequest(), publishingApp ? Admob::RewardBasedVideoAdUnitID()
                                                           : Admob::TEST_RewardBasedVideoAdUnitID());
}

void GoogleAdmobHandler::RewardBasedVideo_OnAdRewarded(double amount) {
    using R = PlayerStaticRunTimeData;
    // Truncated towards zero; a network's odd amount (NaN, huge) must not wrap the balance.
    constexpr double lo = std::numeric_limits<std::int32_t>::min(),
                     hi = std::numeric_limits<std::int32_t>::max();
    // NaN and infinity count as 0 coins.
    const double whole = std::isfinite(amount) ? std::trunc(amount) : 0.0;
    // A double holds any 32-bit value exactly, so the sum is clamped before it is narrowed. With
    // 100 coins, an amount of 9.7 gives 109, and a huge amount stops at 2147483647.
    const double sum = std::clamp(double(R::coins) + whole, lo, hi);
    R::coins = std::int32_t(sum);
    counters().rewardedPaid++;
    // Saving needs the truck data. Without it the new total stays in memory only, and the error
    // says so.
    if (const TruckData* truck = R::playerTruckData.get()) {
        PlayerStaticDataHandler::SaveData(*truck, PlayerSessionData(0, 0, 0));
        R::LoadData();
    } else {
        Debug::LogError("advert reward of " + std::to_string(std::int64_t(whole)) +
                        " coins not saved: no player truck data");
    }
    // Further reward events are ignored until the next request subscribes again, so one load pays
    // once.
    rewardBasedVideo->OnAdRewarded.Remove(
        Event<double>::Bind<&GoogleAdmobHandler::RewardBasedVideo_OnAdRewarded>(this));
    if (onVideoCoins) onVideoCoins();
}

void GoogleAdmobHandler::RewardBasedVideo_OnAdClosed() {
    // Loads the next video straight away and restores the reward handler removed after a payout.
    RequestRewardBasedVideo();
    if (onVideoCoins) onVideoCoins();
}

void GoogleAdmobHandler::RewardBasedVideo_OnAdFailedToLoad(const std::string& message) {
    counters().loadFailures++;
    Debug::Log("rewarded video failed to load: " + message);
    StartCoroutine(RetryRewardBasedVideo());
    // Removed so that another failure during the wait cannot start a second retry chain; the
    // retry's request adds it again.
    rewardBasedVideo->OnAdFailedToLoad.Remove(
        Event<const std::string&>::Bind<&GoogleAdmobHandler::RewardBasedVideo_OnAdFailedToLoad>(this));
}

Routine GoogleAdmobHandler::RetryRewardBasedVideo() {
    co_await WaitForSecondsRealtime{kRetrySeconds};
    if (!isPlaying) counters().retries++;
    RequestRewardBasedVideo();
}

void GoogleAdmobHandler::ShowRewardBasedVideo() {
    // The pointer is null until the first request, and that case gets the same warning as a video
    // that is not loaded.
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded())
        rewardBasedVideo->Show();
    else
        ServicesMessages::Show(ServiceMessage::InternetConnectionWarning);
}

} // namespace ih
