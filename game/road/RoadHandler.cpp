/*
 * Grows the road through a timed check: a coroutine compares the player's z with the length laid
 * so far and, when the margin is too small, takes a tile from the pool, places it at the end and
 * moves the path grid to it. The previous tile decides which name is drawn next.
 * allSpawnedRoadLength is both the measure for the check and the position of the next tile, so it
 * must grow exactly once per tile laid.
 */
#include "game/road/RoadHandler.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/road/RoadLayout.h"
#include "game/road/RoadTile.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(RoadHandler);

namespace {
constexpr int kBroadphaseSubdivisions = 2;
}

void RoadHandler::VisitFields(FieldVisitor& v) {
    v.Field("roadLength", roadLength);
    v.Field("playerPosCheckPeriod", playerPosCheckPeriod);
    v.Field("distanceFromPlayerToMakeNewRoadComplex", distanceFromPlayerToMakeNewRoadComplex);
}

void RoadHandler::Awake() {
    RunStatistics::road = {};
    roadPooler = ObjectPoolersHolder::Instance()->RoadPooler;
    nextWorldBounds.center = transform()->position();
}

void RoadHandler::InjectPathHandler(PathHandler* handler) {
    pathHandler = handler;
}

void RoadHandler::StartRoadHandle(Rigidbody* playerBody) {
    player_rigidbody = playerBody;
    if (!playerBody) Debug::LogError("RoadHandler: no player body to lay the road for");
    if (playerPosCheckPeriod <= 0) {
        // A zero period would check every frame forever without waiting: keep the road going.
        Debug::LogWarning("RoadHandler: playerPosCheckPeriod must be above 0; using 0.5 s");
        playerPosCheckPeriod = 0.5f;
    }
    // After a second call the counter goes from 1 to 2: the loop that holds 1 sees the mismatch
    // when it wakes and ends, while the loop that holds 2 goes on.
    StartCoroutine(CheckRoutine(++m_checkGeneration));
}

Routine RoadHandler::CheckRoutine(uint32_t generation) {
    co_await WaitForSecondsRealtime{playerPosCheckPeriod};
    if (generation != m_checkGeneration) co_return;
    // With the defaults and the player at z = 0, tiles are laid at lengths 0, 100 and 200 (0 >
    // -300, -200, -100) but not at 300, since 0 > 0 fails. Without a body nothing is laid, yet the
    // checks go on.
    if (Rigidbody* body = player_rigidbody.Get();
        body && RoadLayout::NeedsNewTile(body->position().z, allSpawnedRoadLength,
                                         distanceFromPlayerToMakeNewRoadComplex))
        MakeNewRoadComplex();
    co_await ReplaceWith{CheckRoutine(generation)};
}

void RoadHandler::MakeNewRoadComplex() {
    if (GameObject* tile = TranslateGeneralRoad()) TranslatePathGrid(tile->transform()->position());
}

GameObject* RoadHandler::TranslateGeneralRoad() {
    // Looks the pooler up again if Awake found none, so a holder that gets its pooler later still
    // works.
    if (!roadPooler) roadPooler = ObjectPoolersHolder::Instance()->RoadPooler;
    if (!roadPooler) {
        Debug::LogError("RoadHandler: the pool holder has no RoadPooler");
        return nullptr;
    }
    // Null before the first tile, and also after a pool object without a RoadTile, because
    // previousRoadTile is then cleared; both cases lay the start tile.
    RoadTile* previous = previousRoadTile.Get();
    GameObject* tileObject = nullptr;
    if (!previous) {
        tileObject = roadPooler->Spawn(RoadLayout::StartTileName(), Vec3(0), Quat(1, 0, 0, 0));
    } else {
        const std::string& name = RoadLayout::NextTileName(previous->NextRoadTileCapabilitiesHolder.get(),
                                                           previous->gameObject()->name());
        tileObject = roadPooler->Spawn(name);
        // A stored list that names a tile the pool lacks must not end the road either.
        if (!tileObject && name != RoadLayout::StartTileName()) {
            Debug::LogWarning("RoadHandler: the road pool has no tile '" + name +
                              "'; the road goes on with " + RoadLayout::StartTileName());
            tileObject = roadPooler->Spawn(RoadLayout::StartTileName());
        }
    }
    if (!tileObject) {
        Debug::LogError("RoadHandler: the road pool has no tile '" + RoadLayout::StartTileName() + "'");
        return nullptr;
    }
    RoadTile* tile = tileObject->GetComponent<RoadTile>();
    if (!tile) Debug::LogError("RoadHandler: road pool object '" + tileObject->name() + "' has no RoadTile");
    // Has to come before SetLocalPosition below, which overwrites the position measured here. A
    // tile that started at z = 0 with length 100 gives 150 for a player at 250; one that started
    // at 200 gives -50.
    if (tile && tile->hasBeenLaid) {
        RunStatistics::road.tilesReused++;
        if (Rigidbody* body = player_rigidbody.Get()) {
            const float behind = body->position().z - (tileObject->transform()->position().z + roadLength);
            RunStatistics::road.minReuseBehind = std::min(RunStatistics::road.minReuseBehind, behind);
        }
    }
    if (tile) tile->hasBeenLaid = true;
    previousRoadTile = tile;
    // The prop groups are put back over several frames, while the tile itself moves right below.
    // The poses restored are local, so the move does not disturb them.
    if (tile) tile->ResetPhysicalEnvironment();

    tileObject->transform()->SetLocalPosition(RoadLayout::NextTileLocalPosition(allSpawnedRoadLength));
    allSpawnedRoadLength += roadLength;

    float startZ = tileObject->transform()->position().z;
    // The first tile has no predecessor to compare with. World z is used on both sides, so an
    // offset of the pool's parent cancels out.
    if (m_hasLastEnd)
        RunStatistics::road.maxGap = std::max(RunStatistics::road.maxGap, std::fabs(startZ - m_lastEndZ));
    m_lastEndZ = startZ + roadLength;
    m_hasLastEnd = true;
    RunStatistics::road.tilesLaid++;

    StartCoroutine(BroadphaseRoutine());
    return tileObject;
}

Routine RoadHandler::BroadphaseRoutine() {
    co_await WaitForFixedUpdate{};
    // Reads the player's position after the wait, not at the moment the tile was laid. Without a
    // body the last centre is kept.
    if (Rigidbody* body = player_rigidbody.Get()) nextWorldBounds.center = body->position();
    Physics::RebuildBroadphaseRegions(nextWorldBounds, kBroadphaseSubdivisions);
}

void RoadHandler::TranslatePathGrid(const Vec3& position) {
    if (PathHandler* grid = pathHandler.Get()) grid->StartTranslateGrid(position);
}

} // namespace ih
