#pragma once
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "game/framework/Singleton.h"
#include "game/services/IAdvertisingSdk.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ih {

/// The game's side of the advertising network: asks once whether adverts may be personalised,
/// keeps one interstitial and one rewarded video loaded while the player is in the menu, shows an
/// interstitial at most at every second press of Play and pays watched videos into the coins.
/// One object for the whole run (it keeps itself across scene loads), so the Play count carries
/// over from one chase to the next.
class GoogleAdmobHandler final : public Singleton<GoogleAdmobHandler> {
    IH_COMPONENT(GoogleAdmobHandler)
public:
    /// The menu's consent window and its two answers.
    struct AdvertisementConsent {
        Handle<GameObject> AdvertisementConsentWindow;
        Handle<Button> AgreeButton;
        Handle<Button> DisagreeButton;
    };
    /// Seconds (real time) between a failed load and the next try.
    static constexpr float kRetrySeconds = 30;
    /// Seconds (real time) between the consent answer, or a menu start, and the first requests.
    static constexpr float kLateRequestSeconds = 1;

    /// The interstitial of the last request (a new one per request).
    std::shared_ptr<IInterstitialAd> interstitial;
    /// The network's one rewarded video object; null until the first request.
    IRewardBasedVideoAd* rewardBasedVideo = nullptr;
    /// Play presses since the last closed interstitial.
    std::int32_t interstitialAdControlCounter = 0;
    /// Authored: true uses the real application and unit IDs, false the sample units and a
    /// test-device request.
    bool publishingApp = false;
    /// The player's answer: true asks for non-personalised adverts.
    bool showNONPersonalizedAd = false;
    /// True while a chase runs; every request is skipped then.
    static inline bool isPlaying = false;
    /// Set by the menu before AdConsentHandle.
    AdvertisementConsent advertisementConsent;
    /// Told after a reward has been paid and saved and after a video closes (networks differ in
    /// which of the two comes first), so that the screen showing the coins shows the new balance.
    /// Filled by the menu; null shows nothing.
    static inline void (*onVideoCoins)() = nullptr;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    /// Shows the consent window when no answer is stored, else requests both adverts shortly.
    void AdConsentHandle();
    void ShowAdConsent();
    void SaveAdConsent(bool showNONPersonalizedAd);
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    /// Bound to Play: counts the press and shows a loaded interstitial from the second one on.
    void ShowInterstitialAd();
    /// Bound to the coins button: shows the video, or the connection message when none is loaded.
    void ShowRewardBasedVideo();

    void Interstitial_OnAdClosed();
    void Interstitial_OnAdFailedToLoad(const std::string& message);
    void RewardBasedVideo_OnAdRewarded(double amount);
    void RewardBasedVideo_OnAdClosed();
    void RewardBasedVideo_OnAdFailedToLoad(const std::string& message);

    /// What the run did, for the run report's "ads" section.
    struct Counters {
        int interstitialsShown = 0, rewardedPaid = 0, loadFailures = 0, retries = 0;
    };
    static Counters& counters();

private:
    Routine LateAdRequest();
    Routine RetryInterstitial();
    Routine RetryRewardBasedVideo();
    AdRequest BuildRequest() const;
    void UnsubscribeRewardBasedVideo();
    bool m_duplicate = false;
};

} // namespace ih
