#pragma once

namespace ih {

/// What the running chase session hears from the pieces it builds on (the player's truck and its
/// targets). Those pieces raise the events through SessionEvents without knowing who listens, so
/// they never depend on the session's module.
class ISessionListener {
public:
    virtual ~ISessionListener() = default;
    /// An enemy that the player targeted or rammed was destroyed.
    virtual void EnemyDefeated() = 0;
    /// The condition of the player's first-group target changed.
    virtual void TargetConditionChanged() = 0;
};

} // namespace ih
