#include "game/services/AdvertisingProvider.h"

#include "engine/core/Debug.h"
#include "engine/core/Settings.h"
#include "game/services/HouseAdvertising.h"

namespace ih {

namespace {

constexpr const char* kNoNetwork = "no advertising network";

class NoInterstitial final : public IInterstitialAd {
public:
    void LoadAd(const AdRequest&) override {
        // Handlers must be subscribed before LoadAd to hear this. After Destroy the advert stays
        // silent.
        if (!m_destroyed) OnAdFailedToLoad.Invoke(kNoNetwork);
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override { m_destroyed = true; }

private:
    bool m_destroyed = false;
};

class NoRewardBasedVideo final : public IRewardBasedVideoAd {
public:
    void LoadAd(const AdRequest&, const std::string&) override { OnAdFailedToLoad.Invoke(kNoNetwork); }
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

std::unique_ptr<IAdvertisingSdk> FromSettings() {
    const std::string provider = Settings::GetString("ads.provider", "house");
    if (provider == "none") return std::make_unique<NoAdvertising>();
    if (provider != "house")
        Debug::LogWarning("ads.provider \"" + provider + "\" is not known (house, none); using house");
    return std::make_unique<HouseAdvertising>();
}

std::unique_ptr<IAdvertisingSdk>& Current() {
    static std::unique_ptr<IAdvertisingSdk> sdk;
    return sdk;
}

} // namespace

IAdvertisingSdk& AdvertisingProvider::sdk() {
    if (!Current()) Current() = FromSettings();
    return *Current();
}

void AdvertisingProvider::Set(std::unique_ptr<IAdvertisingSdk> sdk) {
    // The previous network is destroyed here, so references obtained earlier from sdk() dangle.
    Current() = std::move(sdk);
}

std::shared_ptr<IInterstitialAd> NoAdvertising::CreateInterstitial(const std::string&) {
    return std::make_shared<NoInterstitial>();
}

IRewardBasedVideoAd& NoAdvertising::RewardBasedVideo() {
    // One object serves all callers; its subscribers therefore persist from one request to the
    // next.
    if (!m_video) m_video = std::make_unique<NoRewardBasedVideo>();
    return *m_video;
}

} // namespace ih
