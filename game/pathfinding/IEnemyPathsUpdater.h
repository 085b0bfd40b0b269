#pragma once

namespace ih {

class PathHandler;

/// Whoever re-paths the enemies after the grid has moved (the enemy handler). Lets the grid call
/// it without depending on the enemies module.
class IEnemyPathsUpdater {
public:
    virtual ~IEnemyPathsUpdater() = default;
    /// Starts a pass that gives every listed enemy a fresh path over `pathHandler`'s grid.
    virtual void StartUpdateEnemiesPaths(PathHandler* pathHandler) = 0;
};

} // namespace ih
