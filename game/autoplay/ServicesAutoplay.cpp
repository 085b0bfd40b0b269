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
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuStates.h"
#include "game/menu/PlayerStatisticsViewer.h"
#include "game/menu/WarningWindow.h"
#include "game/services/AdvertisingProvider.h"
#include "game/services/GooglePlayServicesHandler.h"
#include "game/services/HouseAdvertCard.h"
#include "game/services/HouseAdvertView.h"
#include "game/services/LeaderboardWindow.h"

#include <nlohmann/json.hpp>

namespace ih {

IH_REGISTER_COMPONENT(ServicesAutoplay);

namespace {

// Apart from the menu bot's and the chase bot's fingers.
constexpr int kFinger = 21;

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

} // namespace

void ServicesAutoplay::VisitFields(FieldVisitor& v) {
    v.Field("lookPeriod", lookPeriod);
    v.Field("leaderboardSeconds", leaderboardSeconds);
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
                              {"advertsClosed", advertsClosed}};
    });
    StartCoroutine(Look());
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
    return false;
}

} // namespace ih
