/*
 * Stands in for the advertising SDK: each request is recorded for the test to read, and events are
 * raised only when the test calls Close, Fail or Watch. Loading never completes by itself, so the
 * test sets `loaded`, and a successful show clears it again.
 */
#pragma once
#include "game/services/IAdvertisingSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace ih::test {

/// An advertising network the test drives by hand: it records what was asked and raises the
/// events when told to.
class FakeAdvertising final : public IAdvertisingSdk {
public:
    struct Interstitial final : IInterstitialAd {
        std::string unit;
        std::vector<AdRequest> loads;
        bool loaded = false, destroyed = false;
        int shows = 0;
        void LoadAd(const AdRequest& r) override { loads.push_back(r); }
        // A destroyed advert never counts as loaded, so it cannot be shown even if the flag is
        // still set.
        bool IsLoaded() const override { return loaded && !destroyed; }
        void Show() override {
            // The comma puts both steps under the condition: a show counts only when loaded, and
            // uses the advert up.
            if (IsLoaded()) shows++, loaded = false;
        }
        void Destroy() override { destroyed = true; }
        void Close() { OnAdClosed.Invoke(); }
        void Fail() { OnAdFailedToLoad.Invoke("no fill"); }
    };
    struct Video final : IRewardBasedVideoAd {
        std::vector<std::pair<AdRequest, std::string>> loads;
        bool loaded = false;
        int shows = 0;
        void LoadAd(const AdRequest& r, const std::string& unit) override { loads.push_back({r, unit}); }
        bool IsLoaded() const override { return loaded; }
        void Show() override {
            if (loaded) shows++, loaded = false;
        }
        /// Watched to the end, then closed.
        void Watch(double reward) {
            // The reward comes before the close, because a close may make the handler request
            // again and renew its subscriptions.
            OnAdRewarded.Invoke(reward);
            OnAdClosed.Invoke();
        }
        void Fail() { OnAdFailedToLoad.Invoke("no fill"); }
    };

    void Initialize(const std::string& appId) override { initialisedWith.push_back(appId); }
    std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unit) override {
        auto ad = std::make_shared<Interstitial>();
        ad->unit = unit;
        // Shared with the caller, so adverts stay readable after the caller drops them.
        interstitials.push_back(ad);
        return ad;
    }
    // The same object every time, so subscriptions from earlier requests stay on it until removed.
    IRewardBasedVideoAd& RewardBasedVideo() override { return video; }

    // Null before the first request.
    Interstitial* last() { return interstitials.empty() ? nullptr : interstitials.back().get(); }

    std::vector<std::string> initialisedWith;
    std::vector<std::shared_ptr<Interstitial>> interstitials;
    Video video;
};

} // namespace ih::test
