/*
 * Steps the house advertising network through time by hand and checks when adverts load, show, pay
 * and close. Each test builds its own network with fixed options, subscribes to an advert's
 * events, calls LoadAd and then moves the clock with Advance. The order of LoadAd, Advance, Show
 * and CloseCard decides what a test sees, so a changed duration in one step shifts every later
 * expectation.
 */
#include "game/services/HouseAdvertising.h"

#include <gtest/gtest.h>

namespace ih::test {
namespace {

HouseAdvertising::Options Quiet(double fillRate) {
    HouseAdvertising::Options o;
    o.loadSeconds = 1.5;
    o.fillRate = fillRate;
    o.reward = 25;
    o.withView = false;
    return o;
}

// Rounds to whole frames of 1/30 s, so 1.3 s is 39 ticks and 0.4 s is 12. The added 0.5 keeps a
// product just under a whole number from losing a frame.
void Advance(HouseAdvertising& n, double seconds) {
    for (int i = 0, frames = int(seconds * 30 + 0.5); i < frames; ++i)
        n.Tick(1.0 / 30.0);
}

TEST(HouseAdvertising, LoadsTakeAWhileAndFillByTheFillRate) {
    struct Case {
        double fillRate;
        bool loaded;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.fillRate);
        HouseAdvertising network(Quiet(c.fillRate));
        auto ad = network.CreateInterstitial("unit");
        std::vector<std::string> failures;
        ad->OnAdFailedToLoad.Add([&](const std::string& why) { failures.push_back(why); });
        ad->LoadAd(AdRequest::Builder().AddExtra("npa", "1").Build());
        EXPECT_EQ(network.lastRequest().extras.at("npa"), "1");
        Advance(network, 1.3);
        EXPECT_FALSE(ad->IsLoaded());
        EXPECT_TRUE(failures.empty());
        // 39 + 12 = 51 frames make 1.7 s, past the 1.5 s load time that Quiet sets.
        Advance(network, 0.4);
        EXPECT_EQ(ad->IsLoaded(), c.loaded);
        EXPECT_EQ(failures.size(), c.loaded ? 0u : 1u);
    }
}

TEST(HouseAdvertising, AnInterstitialClosesOnlyAfterItsDelayAndIsShownOnce) {
    HouseAdvertising network(Quiet(1));
    auto ad = network.CreateInterstitial("unit");
    int closed = 0;
    ad->OnAdClosed.Add([&] { closed++; });
    ad->LoadAd({});
    Advance(network, 2);
    ad->Show();
    EXPECT_EQ(network.card(), HouseAdvertising::Card::Interstitial);
    EXPECT_FALSE(ad->IsLoaded()) << "used up";
    // The two advances bracket the close delay: CloseCard does nothing 2.9 s after Show and works
    // at 3.1 s.
    Advance(network, 2.9);
    network.CloseCard();
    EXPECT_EQ(closed, 0) << "no close button yet";
    Advance(network, 0.2);
    EXPECT_TRUE(network.closeAvailable());
    network.CloseCard();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(network.card(), HouseAdvertising::Card::None);
}

TEST(HouseAdvertising, AVideoPaysAtItsEndAndNothingWhenClosedEarly) {
    struct Case {
        double watchSeconds;
        std::vector<double> rewards;
    };
    // The 25 is the reward from Quiet; 10.1 s runs past the video's end, 6 s does not.
    for (const Case& c : {Case{10.1, {25}}, Case{6, {}}}) {
        SCOPED_TRACE(c.watchSeconds);
        HouseAdvertising network(Quiet(1));
        IRewardBasedVideoAd& video = network.RewardBasedVideo();
        std::vector<double> rewards;
        int closed = 0;
        video.OnAdRewarded.Add([&](double r) { rewards.push_back(r); });
        video.OnAdClosed.Add([&] { closed++; });
        video.LoadAd({}, "unit");
        Advance(network, 2);
        ASSERT_TRUE(video.IsLoaded());
        video.Show();
        EXPECT_TRUE(network.closeAvailable()) << "a video can be closed at any time";
        Advance(network, c.watchSeconds);
        network.CloseCard();
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(closed, 1);
    }
}

TEST(HouseAdvertising, AReleasedInterstitialRaisesNothing) {
    // With a fill rate of 0 the load would fail after 1.5 s, so the 3 s below would count a
    // failure if Destroy did not silence it.
    HouseAdvertising network(Quiet(0));
    auto ad = network.CreateInterstitial("unit");
    int failures = 0;
    ad->OnAdFailedToLoad.Add([&](const std::string&) { failures++; });
    ad->LoadAd({});
    ad->Destroy();
    Advance(network, 3);
    EXPECT_EQ(failures, 0);
}

} // namespace
} // namespace ih::test
