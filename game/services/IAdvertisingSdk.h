#pragma once
#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ih {

/// What an advert load asks for: extra key/value pairs for the network ("npa" = "1" for
/// non-personalised adverts) and the devices that must get test adverts.
struct AdRequest {
    std::map<std::string, std::string> extras;
    std::vector<std::string> testDevices;
    bool operator==(const AdRequest&) const = default;

    class Builder;
};

/// Builds an AdRequest one extra and one test device at a time.
class AdRequest::Builder {
public:
    Builder& AddExtra(std::string key, std::string value) {
        m_request.extras[std::move(key)] = std::move(value);
        return *this;
    }
    Builder& AddTestDevice(std::string deviceId) {
        m_request.testDevices.push_back(std::move(deviceId));
        return *this;
    }
    AdRequest Build() const { return m_request; }

private:
    AdRequest m_request;
};

/// One full-screen advert between screens, created for one unit ID. Events are raised on the main
/// thread; a failed load carries the network's reason.
class IInterstitialAd {
public:
    virtual ~IInterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded advert; nothing happens when none is loaded.
    virtual void Show() = 0;
    /// Releases what the advert holds; no event is raised afterwards.
    virtual void Destroy() = 0;

    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdClosed;
};

/// The one rewarded video object of the SDK: loaded with a request and a unit ID, shown, and
/// paying its reward (an amount of the game's currency) when watched to the end.
class IRewardBasedVideoAd {
public:
    virtual ~IRewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<double> OnAdRewarded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdClosed;
};

/// An advertising network as the game uses it. A phone build plugs the network's SDK in here.
class IAdvertisingSdk {
public:
    virtual ~IAdvertisingSdk() = default;
    /// Starts the SDK for the publisher's application ID; adverts load without it only in tests.
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    /// The shared rewarded video object (the same one on every call).
    virtual IRewardBasedVideoAd& RewardBasedVideo() = 0;
};

} // namespace ih
