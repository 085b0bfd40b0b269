#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <cstdint>

namespace ih {

class Button;

/// The bot's part for the advertising and leaderboard services under --autoplay (it does nothing
/// otherwise). It answers the consent question (Disagree), signs in once from the main menu,
/// opens one leaderboard from the statistics and closes it, and closes every house advert once it
/// can be closed (a video once it has paid). It keeps itself across scene loads, since an advert shown at
/// Play stays up while the chase comes in. It only taps the screen, like a player.
class ServicesAutoplay final : public Component {
    IH_COMPONENT(ServicesAutoplay)
public:
    /// Real seconds between two looks at the screen (shorter than the menu bot's, so that the
    /// consent and the sign-in come before its first Play), and how long a leaderboard stays open.
    float lookPeriod = 0.1f;
    float leaderboardSeconds = 1.5f;

    /// What the bot did in this process (the "services_autoplay" report).
    static inline int32_t consentAnswers = 0;
    static inline int32_t signInPresses = 0;
    static inline int32_t leaderboardsOpened = 0;
    static inline int32_t advertsClosed = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

private:
    Routine Look();
    /// One look at the menu; false when nothing there needed the bot.
    bool LookAtMenu();
    bool Press(Button* button);
    Routine Tap(Vec2 at);
    bool m_duplicate = false;
    /// The menu handler of the current visit, once found.
    Handle<Component> m_menu;
    int m_statisticsLooks = 0;
    double m_nextMenuSearch = 0;
};

} // namespace ih
