#pragma once
#include "game/framework/GameEnums.h"

namespace ih {

/// The chase session's bookkeeping. For now only its process-wide state lives here, in the header,
/// so that the vehicle module (which the session module builds on) can read it without linking
/// the session module.
///
/// TODO(chase session): the scene component itself (tasks, distance and time, complexity from the
/// distance, the on-screen values, restart, return to menu, game over) joins this class; its two
/// static handlers take over the slots below.
class PlayerSessionHandler {
public:
    /// The current difficulty level: read by the enemy spawner and by the player's healing.
    /// Process-wide; it keeps the previous chase's value until the next session starts.
    static inline GameEnums::SessionComplexity SessionComplexity = GameEnums::SessionComplexity::Low;

    using StaticHandler = void (*)();
    /// Called when an enemy that the player targeted or rammed is destroyed; unset: nothing counted.
    static inline StaticHandler IncreaseDefeatedEnemiesCount = nullptr;
    /// Called when the condition of the player's first-group target changes; unset: nothing shown.
    static inline StaticHandler UpdateTargetConditionValue = nullptr;
};

} // namespace ih
