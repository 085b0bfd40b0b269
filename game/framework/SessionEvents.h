#pragma once
#include "game/framework/GameEnums.h"

namespace ih {

class ISessionListener;

/// The one link from the chase's lower modules (vehicle, enemies) up to the session: the events
/// they raise and the session state they read. The session subscribes while it lives; with no
/// listener the events go unheard. Process-wide; raising an event never allocates.
class SessionEvents {
public:
    /// Makes `listener` the one that hears the events (a later subscriber takes over).
    static void Subscribe(ISessionListener* listener);
    /// Stops `listener` hearing the events; does nothing when another one has taken over.
    static void Unsubscribe(ISessionListener* listener);
    /// The current listener, or null.
    static ISessionListener* listener();

    /// An enemy that the player targeted or rammed was destroyed.
    static void EnemyDefeated();
    /// The condition of the player's first-group target changed.
    static void TargetConditionChanged();

    /// The current difficulty level, set by the session from its distance: read by the enemy
    /// spawner and by the player's healing. It keeps the previous chase's value until the next
    /// session starts.
    static inline GameEnums::SessionComplexity complexity = GameEnums::SessionComplexity::Low;
};

} // namespace ih
