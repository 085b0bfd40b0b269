#pragma once
#include "game/services/IAdvertisingSdk.h"

#include <memory>

namespace ih {

/// The advertising network of this build, process-wide. On the desktop the "ads.provider" setting
/// picks it: "house" (default) shows the game's own adverts, "none" has no network, so every load
/// fails as it does on a phone without a connection.
class AdvertisingProvider {
public:
    /// Created from the settings on first use.
    static IAdvertisingSdk& sdk();
    /// Replaces the network (tests, other platforms); null goes back to the settings' choice.
    static void Set(std::unique_ptr<IAdvertisingSdk> sdk);
};

/// A network that fills nothing: every load fails with the reason "no advertising network".
class NoAdvertising final : public IAdvertisingSdk {
public:
    void Initialize(const std::string& appId) override {}
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    IRewardBasedVideoAd& RewardBasedVideo() override;

private:
    std::unique_ptr<IRewardBasedVideoAd> m_video;
};

} // namespace ih
