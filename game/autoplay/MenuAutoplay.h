#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <cstdint>

namespace ih {

class Button;

/// The menu's bot for --autoplay (does nothing otherwise): it closes messages that can be closed,
/// presses Play (and the controls tutorial's OK on the first play), and after every chase opens
/// the statistics and goes back before it plays again. In the main menu it waits while the services
/// bot still has its rewarded video of the visit to watch. It never presses Quit. It only taps the
/// screen, like a player.
class MenuAutoplay final : public Component {
    IH_COMPONENT(MenuAutoplay)
public:
    /// Real seconds between two looks at the screen, and how long the statistics stay open.
    float lookPeriod = 0.5f;
    float statisticsSeconds = 1.5f;

    /// What the bot did in this process (the "menu_autoplay" report).
    static inline int32_t playPresses = 0;
    static inline int32_t tutorialOkPresses = 0;
    static inline int32_t statisticsVisits = 0;
    static inline int32_t messagesClosed = 0;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

private:
    Routine Play();
    /// Taps the centre of a button that shows; false for one that does not.
    bool Press(Button* button);
    Routine Tap(Vec2 at);

    /// Sessions ended in this process when the bot last looked at the statistics.
    static inline size_t s_sessionsSeen = 0;
};

} // namespace ih
