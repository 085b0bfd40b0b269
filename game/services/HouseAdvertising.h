#pragma once
#include "engine/core/Object.h"
#include "game/services/IAdvertisingSdk.h"

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace ih {

class HouseAdvertView;

/// The desktop advertising network: "house adverts", full-screen cards of the game's own content
/// drawn by the game. An interstitial shows one of the trucks and can be closed after
/// kCloseDelaySeconds; a rewarded video runs kVideoSeconds and pays its reward when it ends, or
/// nothing when closed early. A load takes "ads.house.loadSeconds" (default 1.5) and fills with the
/// chance "ads.house.fillRate" (0..1, default 1), so failed loads can be had on purpose. All timing
/// is real time, advanced by Tick; the view (created on first need in a running game) calls it.
class HouseAdvertising final : public IAdvertisingSdk {
public:
    static constexpr double kCloseDelaySeconds = 3;
    static constexpr double kVideoSeconds = 10;

    struct Options {
        double loadSeconds = 1.5;
        double fillRate = 1;
        double reward = 25;
        std::uint32_t seed = 1;
        /// False in tests: nothing is drawn, Tick is called by hand.
        bool withView = true;
        /// "ads.house.*" settings over the defaults.
        static Options FromSettings();
    };
    enum class Card : std::uint8_t { None, Interstitial, RewardedVideo };

    HouseAdvertising() : HouseAdvertising(Options::FromSettings()) {}
    explicit HouseAdvertising(const Options& options);
    ~HouseAdvertising() override;

    void Initialize(const std::string& appId) override { m_appId = appId; }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    IRewardBasedVideoAd& RewardBasedVideo() override;

    /// Advances loads and the card on screen by `realSeconds`.
    void Tick(double realSeconds);
    /// The card on screen and how long it has been up (real seconds).
    Card card() const { return m_card; }
    double cardSeconds() const { return m_cardSeconds; }
    /// The close button is there (interstitial after its delay; the video from the start).
    bool closeAvailable() const;
    /// The player closed the card: a video closed before its end pays nothing.
    void CloseCard();
    /// The video's progress 0..1, and whether its reward was paid.
    double videoProgress() const;
    bool videoRewardPaid() const { return m_videoPaid; }
    double rewardAmount() const { return m_options.reward; }
    const Options& options() const { return m_options; }
    const std::string& appId() const { return m_appId; }
    /// The request of the last load of either kind (tests look at extras and test devices).
    const AdRequest& lastRequest() const { return m_lastRequest; }

    // Used by the adverts themselves.
    struct Load {
        bool pending = false, loaded = false;
        double remaining = 0;
    };
    void StartLoad(Load& load, const AdRequest& request);
    /// True when the load has just ended; `filled` tells how.
    bool AdvanceLoad(Load& load, double seconds, bool& filled);
    void OpenCard(Card card, std::weak_ptr<IInterstitialAd> interstitial);

private:
    class Interstitial;
    class Video;
    void EnsureView();

    Options m_options;
    std::mt19937 m_random;
    std::string m_appId;
    AdRequest m_lastRequest;
    std::weak_ptr<Interstitial> m_current; // the newest interstitial; older ones are released
    std::weak_ptr<IInterstitialAd> m_shownInterstitial;
    std::unique_ptr<Video> m_video;
    Card m_card = Card::None;
    double m_cardSeconds = 0;
    bool m_videoPaid = false;
    Handle<HouseAdvertView> m_view;
};

} // namespace ih
