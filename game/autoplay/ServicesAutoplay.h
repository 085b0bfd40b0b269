#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <cstdint>

namespace ih {

class Button;
class MenuHandler;
template <class Owner> class State;

/// The bot's part for the advertising and leaderboard services under --autoplay (it does nothing
/// otherwise). It answers the consent question (Disagree), signs in once from the main menu,
/// opens one leaderboard from the statistics and closes it, watches one rewarded video from the
/// shop's coin button at every menu visit (before the menu bot's statistics and Play), and closes
/// every house advert once it can be closed (a video once it has paid). It keeps itself across
/// scene loads, since an advert shown at Play stays up while the chase comes in. It only taps the
/// screen, like a player.
class ServicesAutoplay final : public Component {
    IH_COMPONENT(ServicesAutoplay)
public:
    /// Real seconds between two looks at the screen (shorter than the menu bot's, so that the
    /// consent and the sign-in come before its first Play), and how long a leaderboard stays open.
    float lookPeriod = 0.1f;
    float leaderboardSeconds = 1.5f;
    /// Real seconds the bot waits at a menu visit for a rewarded video to be loaded before it lets
    /// that visit go without one (no network, no fill).
    float videoWaitSeconds = 10;

    /// What the bot did in this process (the "services_autoplay" report).
    static inline int32_t consentAnswers = 0;
    static inline int32_t signInPresses = 0;
    static inline int32_t leaderboardsOpened = 0;
    static inline int32_t advertsClosed = 0;
    static inline int32_t videosWatched = 0;

    /// True while the bot still means to watch the rewarded video of this menu visit: the menu bot
    /// leaves the main menu alone until then.
    static bool HoldsMainMenu(const MenuHandler* menu);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine Look();
    /// One look at the menu; false when nothing there needed the bot.
    bool LookAtMenu();
    /// This visit's rewarded video: into the shop, the coin button, back once it has paid.
    bool WatchVideo(MenuHandler* menu, State<MenuHandler>* state);
    bool Press(Button* button);
    Routine Tap(Vec2 at);
    bool m_duplicate = false;
    /// The menu handler of the current visit, once found.
    Handle<Component> m_menu;
    int m_statisticsLooks = 0;
    double m_nextMenuSearch = 0;
    /// The visit the video is for, when the bot began to wait for it, and the tap on the coin
    /// button with the coins and paid rewards before it.
    Handle<Component> m_videoMenu;
    double m_videoSince = 0, m_videoTapAt = -1;
    int32_t m_coinsBeforeVideo = 0, m_paidBeforeVideo = 0;
    int m_shopLooks = 0, m_videoTaps = 0;
    static inline bool s_active = false;
    /// The menu visit whose video is behind the bot (watched, or none could be had).
    static inline Handle<Component> s_videoDoneFor;
};

} // namespace ih
