#include "game/autoplay/ServicesAutoplay.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/FindObjects.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/AutoplayShopping.h"
#include "game/menu/CustomizationHandler.h"
#include "game/menu/CustomizationState.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuStates.h"
#include "game/menu/PlayerStatisticsViewer.h"
#include "game/menu/WarningWindow.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/services/HouseAdvertCard.h"
#include "game/services/HouseAdvertView.h"
#include "game/services/LeaderboardWindow.h"
#include "game/session/PlayerStaticRunTimeData.h"

#include <nlohmann/json.hpp>

namespace ih {

IH_REGISTER_COMPONENT(ServicesAutoplay);

namespace {

// Apart from the menu bot's and the chase bot's fingers.
constexpr int kFinger = 21;
// Taps on the coin button per visit before the bot lets its video go.
constexpr int kVideoTaps = 3;

bool Shows(const Handle<GameObject>& window) {
    GameObject* go = window.Get();
    return go && go->activeInHierarchy();
}

// The close button of the house advert on screen once it may be pressed (a video once it has
// paid), or null.
Button* AdvertCloseButton() {
    auto* house = dynamic_cast<HouseAdvertising*>(&AdvertisingProvider::sdk());
    if (!house || house->card() == HouseAdvertising::Card::None || !house->closeAvailable()) return nullptr;
    if (house->card() == HouseAdvertising::Card::RewardedVideo && !house->videoRewardPaid()) return nullptr;
    HouseAdvertView* view = FindObjectOfType<HouseAdvertView>();
    HouseAdvertCard* card = view ? view->shownCard() : nullptr;
    return card ? card->closeButton.Get() : nullptr;
}

bool AdvertOnScreen() {
    auto* house = dynamic_cast<HouseAdvertising*>(&AdvertisingProvider::sdk());
    return house && house->card() != HouseAdvertising::Card::None;
}

} // namespace

bool ServicesAutoplay::HoldsMainMenu(const MenuHandler* menu) {
    return s_active && s_videoDoneFor.Get() != menu;
}

void ServicesAutoplay::VisitFields(FieldVisitor& v) {
    v.Field("lookPeriod", lookPeriod);
    v.Field("leaderboardSeconds", leaderboardSeconds);
    v.Field("videoWaitSeconds", videoWaitSeconds);
}

void ServicesAutoplay::Awake() {
    // The menu scene carries one at every visit; the first keeps itself for the whole run.
    std::vector<ServicesAutoplay*> bots;
    FindObjectsOfType<ServicesAutoplay>(bots);
    for (ServicesAutoplay* other : bots)
        if (other != this && !other->m_duplicate) {
            m_duplicate = true;
            GameObject::Destroy(gameObject());
            return;
        }
    GameObject::DontDestroyOnLoad(gameObject());
}

void ServicesAutoplay::Start() {
    if (m_duplicate || !RunOptions::Get().autoplay) return;
    RunReport::SetSection("services_autoplay", [] {
        return nlohmann::json{{"consentAnswers", consentAnswers},
                              {"signInPresses", signInPresses},
                              {"leaderboardsOpened", leaderboardsOpened},
                              {"advertsClosed", advertsClosed},
                              {"videosWatched", videosWatched}};
    });
    s_active = true;
    StartCoroutine(Look());
}

void ServicesAutoplay::OnDestroy() {
    if (!m_duplicate) s_active = false;
}

Routine ServicesAutoplay::Tap(Vec2 at) {
    Input::PostPointerDown(kFinger, at);
    co_await NextFrame{};
    Input::PostPointerUp(kFinger, at);
}

bool ServicesAutoplay::Press(Button* button) {
    RectTransform* r = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!r || !button->gameObject()->activeInHierarchy()) return false;
    const UiRect rect = r->screenRect();
    StartCoroutine(Tap(Vec2(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    return true;
}

Routine ServicesAutoplay::Look() {
    for (;;) {
        co_await WaitForSecondsRealtime{lookPeriod};
        if (Button* close = AdvertCloseButton()) {
            if (Press(close)) advertsClosed++;
            continue;
        }
        if (LeaderboardWindow* board = LeaderboardWindow::current()) {
            co_await WaitForSecondsRealtime{leaderboardSeconds};
            if (LeaderboardWindow::current() == board) Press(board->closeButton.Get());
            continue;
        }
        LookAtMenu();
    }
}

bool ServicesAutoplay::LookAtMenu() {
    // Looked for, not asked for: in the chase there is none, and Instance() would make one. The
    // search walks every object, so it runs at most once a second while there is no menu.
    MenuHandler* menu = static_cast<MenuHandler*>(m_menu.Get());
    if (!menu) {
        const double now = Time::realtimeSinceStartupAsDouble();
        if (now < m_nextMenuSearch) return false;
        m_nextMenuSearch = now + 1;
        menu = FindObjectOfType<MenuHandler>();
        if (!menu) return false;
        m_menu = menu;
    }
    if (!menu->menu) return false;
    const AdvertisementConsent& consent = menu->advertisementConsent;
    if (Shows(consent.AdvertisementConsentWindow)) {
        if (Press(consent.DisagreeButton.Get())) consentAnswers++;
        return true;
    }
    if (WarningWindow::Instance()->isShown()) return false; // the menu bot reads and closes messages
    State<MenuHandler>* state = menu->menu->currentState();
    if (state == MainMenuState::Instance() && Shows(menu->mainMenu.MainMenuWindow) && signInPresses == 0 &&
        !GooglePlayServicesHandler::services().isAuthenticated()) {
        if (Press(menu->mainMenu.LogInButton.Get())) signInPresses++;
        return true;
    }
    // A screen just opened has not been laid out yet: its buttons are tapped from the next look on.
    m_statisticsLooks = state == StatisticsState::Instance() ? m_statisticsLooks + 1 : 0;
    if (m_statisticsLooks >= 2 && leaderboardsOpened == 0) {
        PlayerStatisticsViewer* stats = FindObjectOfType<PlayerStatisticsViewer>();
        Text* row = stats ? stats->maxTraveledDistancePerSession.Get() : nullptr;
        Button* board = row ? row->gameObject()->GetComponentInChildren<Button>() : nullptr;
        if (Press(board)) leaderboardsOpened++;
        return true;
    }
    return WatchVideo(menu, state);
}

bool ServicesAutoplay::WatchVideo(MenuHandler* menu, State<MenuHandler>* state) {
    if (s_videoDoneFor.Get() == menu) return false;
    const double now = Time::realtimeSinceStartupAsDouble();
    if (m_videoMenu.Get() != menu) {
        m_videoMenu = menu;
        m_videoSince = now;
        m_videoTapAt = -1;
        m_videoTaps = 0;
    }
    const bool inShop = state == CustomizationState::Instance();
    // As with the statistics: the shop's buttons are tapped from its second look on.
    m_shopLooks = inShop ? m_shopLooks + 1 : 0;
    auto done = [&] {
        s_videoDoneFor = menu;
        if (inShop) Press(menu->backButton());
        return true;
    };
    using R = PlayerStaticRunTimeData;
    if (m_videoTapAt >= 0) {
        // Look() closes the video once it has paid.
        if (AdvertOnScreen() || now - m_videoTapAt < 1) return true;
        m_videoTapAt = -1;
        if (GoogleAdmobHandler::counters().rewardedPaid > m_paidBeforeVideo) {
            videosWatched++;
            AutoplayShopping::BookReward(R::coins - m_coinsBeforeVideo);
            return done();
        }
        // The tap opened nothing: the menu start's request had just begun a new load, and the
        // connection message came instead (the menu bot closes it). Tried again once it is loaded.
        if (++m_videoTaps >= kVideoTaps) return done();
    }
    const bool loaded = AdvertisingProvider::sdk().RewardBasedVideo().IsLoaded();
    if (!loaded && now - m_videoSince > videoWaitSeconds) return done();
    if (inShop) {
        if (!loaded || m_shopLooks < 2) return true;
        GameObject* coins = CustomizationHandler::Instance()->customization.coins.Get();
        if (Press(coins ? coins->GetComponentInChildren<Button>() : nullptr)) {
            m_videoTapAt = now;
            m_coinsBeforeVideo = R::coins;
            m_paidBeforeVideo = GoogleAdmobHandler::counters().rewardedPaid;
        }
        return true;
    }
    if (loaded && state == MainMenuState::Instance() && Shows(menu->mainMenu.MainMenuWindow))
        return Press(menu->mainMenu.CustomizeButton.Get());
    return false;
}

} // namespace ih
