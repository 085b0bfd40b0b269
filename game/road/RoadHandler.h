#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Bounds.h"
#include "game/framework/RunStatistics.h"

#include <cstdint>
#include <memory>

namespace ih {

class GameObject;
class ObjectPoolerBase;
class PathHandler;
class Rigidbody;
class RoadTile;

/// Lays the endless road: every check it looks how far the road reaches beyond the player and,
/// when that is too little, takes one more tile from the road pool, puts it at the end of the
/// road and moves the enemies' path grid onto it.
class RoadHandler final : public Component {
    IH_COMPONENT(RoadHandler)
public:
    // Authored.
    /// Length of every tile along +z, metres (> 0).
    float roadLength = 100;
    /// Real seconds between road checks (> 0); at most one tile is laid per check, so the road
    /// keeps up with the player while he drives slower than roadLength / period.
    float playerPosCheckPeriod = 0.5f;
    /// How far ahead of the player the road must reach, metres.
    float distanceFromPlayerToMakeNewRoadComplex = 300;

    // Run time.
    /// Length laid so far, metres; the next tile starts here.
    float allSpawnedRoadLength = 0;
    std::shared_ptr<ObjectPoolerBase> roadPooler;
    Handle<PathHandler> pathHandler;
    Handle<RoadTile> previousRoadTile;
    /// Box the physics broad phase is laid over: centred on the player after every tile.
    Bounds nextWorldBounds{Vec3(0), Vec3(100, 10, 800)};
    Handle<Rigidbody> player_rigidbody;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

    /// The path grid that follows the road (call before StartRoadHandle).
    void InjectPathHandler(PathHandler* handler);
    /// Starts the road checks for this player body; the first tile comes one period later. A
    /// second call changes the body and restarts the checks (never two at once).
    void StartRoadHandle(Rigidbody* playerBody);
    /// Lays one tile and moves the path grid onto it.
    void MakeNewRoadComplex();
    /// Lays one tile at the end of the road and returns it (null when the pool has nothing).
    GameObject* TranslateGeneralRoad();
    /// Asks the path grid to move to `position`.
    void TranslatePathGrid(const Vec3& position);

    // The road's figures since this handler woke; they are kept in RunStatistics::road.
    /// Tiles laid since the scene started.
    int64_t tilesLaid() const { return RunStatistics::road.tilesLaid; }
    /// Largest distance between the end of one laid tile and the start of the next, metres.
    float maxGap() const { return RunStatistics::road.maxGap; }
    /// Tiles laid again after an earlier use.
    int64_t tilesReused() const { return RunStatistics::road.tilesReused; }
    /// How far behind the player, metres, the nearest reused tile ended when it was taken again
    /// (infinity while none was reused); negative means a tile was pulled from under the player.
    float minReuseBehind() const { return RunStatistics::road.minReuseBehind; }

private:
    Routine CheckRoutine(uint32_t generation);
    Routine BroadphaseRoutine();

    uint32_t m_checkGeneration = 0; // a check of an older generation ends at its next wake-up
    bool m_hasLastEnd = false;
    float m_lastEndZ = 0;
};

} // namespace ih
