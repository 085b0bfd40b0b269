/*
 * Plays the part of an advertising network with the game's own cards: loads are timers that end in
 * a fill or a failure, and shown adverts are cards with a clock. Loads and cards move forward just
 * in Tick, which the view calls each frame with real time. An advert's Show uses up its load and
 * calls OpenCard; Tick pays the video's reward, and CloseCard ends the card and tells the advert.
 * The network refers weakly to interstitials, so the game owns them, while the single video object
 * belongs to the network.
 */
#include "game/services/HouseAdvertising.h"

#include "engine/core/Settings.h"
#include "game/services/HouseAdvertView.h"

#include <algorithm>

namespace ih {

// Holds a plain reference to the network, which must outlive any use of the advert. After Destroy
// it ignores new loads, can't be shown and sends no more events.
class HouseAdvertising::Interstitial final : public IInterstitialAd,
                                             public std::enable_shared_from_this<Interstitial> {
public:
    explicit Interstitial(HouseAdvertising& network) : m_network(network) {}
    void LoadAd(const AdRequest& request) override {
        if (!m_destroyed) m_network.StartLoad(m_load, request);
    }
    bool IsLoaded() const override { return !m_destroyed && m_load.loaded; }
    void Show() override {
        if (!IsLoaded()) return;
        m_load.loaded = false; // an advert is shown once
        m_network.OpenCard(Card::Interstitial, weak_from_this());
    }
    void Destroy() override {
        m_destroyed = true;
        m_load = {};
    }
    void Advance(double seconds) {
        bool filled = false;
        if (m_destroyed || !m_network.AdvanceLoad(m_load, seconds, filled)) return;
        // Only a failure is announced; a successful load is seen through IsLoaded.
        if (!filled) OnAdFailedToLoad.Invoke("no fill");
    }
    void Closed() {
        if (!m_destroyed) OnAdClosed.Invoke();
    }

private:
    HouseAdvertising& m_network;
    Load m_load;
    bool m_destroyed = false;
};

class HouseAdvertising::Video final : public IRewardBasedVideoAd {
public:
    explicit Video(HouseAdvertising& network) : m_network(network) {}
    void LoadAd(const AdRequest& request, const std::string&) override {
        m_network.StartLoad(m_load, request);
    }
    bool IsLoaded() const override { return m_load.loaded; }
    void Show() override {
        if (!m_load.loaded) return;
        m_load.loaded = false;
        // No interstitial is passed, as the video is a member and CloseCard reaches it directly.
        m_network.OpenCard(Card::RewardedVideo, {});
    }
    void Advance(double seconds) {
        bool filled = false;
        if (m_network.AdvanceLoad(m_load, seconds, filled) && !filled) OnAdFailedToLoad.Invoke("no fill");
    }

private:
    HouseAdvertising& m_network;
    Load m_load;
};

HouseAdvertising::Options HouseAdvertising::Options::FromSettings() {
    Options o;
    // Out-of-range settings are pulled in: a negative load time becomes 0, and a fill rate of 1.5
    // becomes 1.
    o.loadSeconds = std::max(0.f, Settings::GetFloat("ads.house.loadSeconds", float(o.loadSeconds)));
    o.fillRate = std::clamp(Settings::GetFloat("ads.house.fillRate", float(o.fillRate)), 0.f, 1.f);
    o.reward = Settings::GetFloat("ads.house.reward", float(o.reward));
    o.seed = std::uint32_t(Settings::GetInt("ads.house.seed", int(o.seed)));
    return o;
}

HouseAdvertising::HouseAdvertising(const Options& options) : m_options(options), m_random(options.seed) {
    m_video = std::make_unique<Video>(*this);
}

HouseAdvertising::~HouseAdvertising() {
    // The view sits on an object that survives scene loads and may outlast the network, so its
    // pointer back is cleared.
    if (HouseAdvertView* view = m_view.Get()) view->Detach();
}

std::shared_ptr<IInterstitialAd> HouseAdvertising::CreateInterstitial(const std::string&) {
    auto ad = std::make_shared<Interstitial>(*this);
    // Tick advances just the newest interstitial; an older one still loading stops where it is.
    m_current = ad;
    return ad;
}

IRewardBasedVideoAd& HouseAdvertising::RewardBasedVideo() {
    return *m_video;
}

void HouseAdvertising::StartLoad(Load& load, const AdRequest& request) {
    m_lastRequest = request;
    load.pending = true;
    load.loaded = false;
    load.remaining = m_options.loadSeconds;
    // The view's Update drives Tick, so without a view this load would stand still.
    EnsureView();
}

// Returns true once, in the tick that ends the load. With a load time of 1 and ticks of 0.4, that
// is the third. A load time of 0 ends at the next tick, not inside LoadAd.
bool HouseAdvertising::AdvanceLoad(Load& load, double seconds, bool& filled) {
    if (!load.pending) return false;
    load.remaining -= seconds;
    if (load.remaining > 0) return false;
    load.pending = false;
    // The draw lies in [0, 1), so a rate of 0 fills no load and a rate of 1 fills every one.
    filled = std::uniform_real_distribution<double>(0, 1)(m_random) < m_options.fillRate;
    load.loaded = filled;
    return true;
}

void HouseAdvertising::OpenCard(Card card, std::weak_ptr<IInterstitialAd> interstitial) {
    m_card = card;
    m_cardSeconds = 0;
    m_videoPaid = false;
    m_shownInterstitial = std::move(interstitial);
    EnsureView();
    if (HouseAdvertView* view = m_view.Get()) view->Open(card);
}

void HouseAdvertising::Tick(double realSeconds) {
    // The locked pointer keeps the advert alive during the call, even if a failure handler drops
    // the game's own.
    if (std::shared_ptr<Interstitial> ad = m_current.lock()) ad->Advance(realSeconds);
    m_video->Advance(realSeconds);
    if (m_card == Card::None) return;
    m_cardSeconds += realSeconds;
    if (m_card == Card::RewardedVideo && !m_videoPaid && m_cardSeconds >= kVideoSeconds) {
        // Set before the event, so one showing pays once.
        m_videoPaid = true;
        m_video->OnAdRewarded.Invoke(m_options.reward);
    }
}

// A video can be closed from the start; doing so before its full length stops the clock and
// forfeits the reward.
bool HouseAdvertising::closeAvailable() const {
    return m_card == Card::RewardedVideo ||
           (m_card == Card::Interstitial && m_cardSeconds >= kCloseDelaySeconds);
}

double HouseAdvertising::videoProgress() const {
    return m_card == Card::RewardedVideo ? std::min(1.0, m_cardSeconds / kVideoSeconds) : 0.0;
}

void HouseAdvertising::CloseCard() {
    if (!closeAvailable()) return;
    const Card closed = m_card;
    // State and view are cleared before the events go out, so a handler can open another card
    // without this call wiping it.
    m_card = Card::None;
    if (HouseAdvertView* view = m_view.Get()) view->Close();
    if (closed == Card::RewardedVideo) {
        m_video->OnAdClosed.Invoke();
    } else if (auto shown = std::static_pointer_cast<Interstitial>(m_shownInterstitial.lock())) {
        shown->Closed();
    }
}

void HouseAdvertising::EnsureView() {
    if (!m_options.withView || m_view.Get()) return;
    m_view = HouseAdvertView::Create(*this);
}

} // namespace ih
