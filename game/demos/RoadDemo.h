#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/pathfinding/IEnemyPathsUpdater.h"

#include <cstdint>

namespace ih {

class PathHandler;
class Rigidbody;
class RoadHandler;

/// Entry of the road demo scene: starts the road the way the chase does (road pool, path grid,
/// road checks for the player body) and, standing in for the enemies, searches a path from the
/// player to every end point each time the grid has followed the road. Reports the road under
/// "road" in --report.
class RoadDemo final : public Component, public IEnemyPathsUpdater {
    IH_COMPONENT(RoadDemo)
public:
    Handle<RoadHandler> roadHandler;
    Handle<PathHandler> pathHandler;
    /// The body the road is laid for.
    Handle<Rigidbody> player;

    // Run time.
    int64_t pathsSearched = 0;
    int64_t pathsFound = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void StartUpdateEnemiesPaths(PathHandler* grid) override;
};

} // namespace ih
