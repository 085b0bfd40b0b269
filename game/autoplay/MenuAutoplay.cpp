/*
 * Drives the menu from one endless coroutine that looks at the screen, deals with at most one
 * thing and starts over. The checks run in order of priority: an open message, the tutorial, the
 * statistics, then the main menu, where unseen finished sessions come before Play. Taps go out as
 * pointer events from a coroutine of their own, so a counter records a tap that was started, not
 * what the button did with it.
 */
#include "game/autoplay/MenuAutoplay.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ServicesAutoplay.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuHandler.h"
#include "game/menu/MenuStates.h"
#include "game/menu/WarningWindow.h"
#include "game/session/FinishedSessions.h"

#include <nlohmann/json.hpp>

namespace ih {

IH_REGISTER_COMPONENT(MenuAutoplay);

namespace {
// Above the chase bot's fingers.
constexpr int kFinger = 20;

bool Shows(const Handle<GameObject>& window) {
    GameObject* go = window.Get();
    return go && go->activeInHierarchy();
}
} // namespace

void MenuAutoplay::VisitFields(FieldVisitor& v) {
    v.Field("lookPeriod", lookPeriod);
    v.Field("statisticsSeconds", statisticsSeconds);
}

void MenuAutoplay::Start() {
    if (!RunOptions::Get().autoplay) return;
    RunReport::SetSection("menu_autoplay", [] {
        return nlohmann::json{{"playPresses", playPresses},
                              {"tutorialOkPresses", tutorialOkPresses},
                              {"statisticsVisits", statisticsVisits},
                              {"messagesClosed", messagesClosed}};
    });
    StartCoroutine(Play());
}

Routine MenuAutoplay::Tap(Vec2 at) {
    Input::PostPointerDown(kFinger, at);
    // The release waits a frame, so press and release are not posted in the same one.
    co_await NextFrame{};
    Input::PostPointerUp(kFinger, at);
}

// Returns before the tap has ended. A rect at (100, 40) sized 60 by 20 is tapped at (130, 50).
bool MenuAutoplay::Press(Button* button) {
    RectTransform* r = button ? button->GetComponent<RectTransform>() : nullptr;
    if (!r || !button->gameObject()->activeInHierarchy()) return false;
    const UiRect rect = r->screenRect();
    StartCoroutine(Tap(Vec2(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    return true;
}

Routine MenuAutoplay::Play() {
    for (;;) {
        co_await WaitForSecondsRealtime{lookPeriod};
        MenuHandler* menu = MenuHandler::Instance();
        // The state machine may still be null here, and currentState() is called on it below.
        if (!menu->menu) continue;
        // A message that can be closed is read and closed first; the loading message cannot be.
        WarningWindow* w = WarningWindow::Instance();
        if (w->isShown()) {
            Button* ok = w->okButton.Get();
            if (ok && ok->gameObject()->activeInHierarchy() && Press(ok)) messagesClosed++;
            // Skips the rest even when the message has no OK to press, so nothing behind it is
            // tapped.
            continue;
        }
        State<MenuHandler>* state = menu->menu->currentState();
        if (state == ControlsTutorialState::Instance()) {
            // Reached through Play on the first play: its OK starts the chase.
            if (Press(menu->backButton())) tutorialOkPresses++;
            continue;
        }
        if (state == StatisticsState::Instance()) {
            co_await WaitForSecondsRealtime{statisticsSeconds};
            Press(menu->backButton());
            continue;
        }
        if (state != MainMenuState::Instance() || !Shows(menu->mainMenu.MainMenuWindow)) continue;
        // The services bot watches this visit's rewarded video from the shop first.
        if (ServicesAutoplay::HoldsMainMenu(menu)) continue;
        if (FinishedSessions::all().size() > s_sessionsSeen) {
            // Takes over the whole total instead of adding one: with 1 seen and 3 finished, a
            // single visit covers both new sessions. Left unchanged, it would send every later
            // look to the statistics and never to Play.
            s_sessionsSeen = FinishedSessions::all().size();
            if (Press(menu->mainMenu.ViewStatisticsButton.Get())) statisticsVisits++;
            continue;
        }
        if (Press(menu->mainMenu.PlayButton.Get())) {
            // With the default lookPeriod the next look comes 2.5 seconds after this press.
            playPresses++;
            // The loading message shows from here until the chase takes over.
            co_await WaitForSecondsRealtime{2};
        }
    }
}

} // namespace ih
