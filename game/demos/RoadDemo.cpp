/*
 * Starts a road for one body and measures path finding on it. Start wakes the road pool, joins
 * road and grid, and passes this component to the grid as the enemy handler; its
 * StartUpdateEnemiesPaths then counts searches and successes. The report callback combines those
 * counts with the static road statistics.
 */
#include "game/demos/RoadDemo.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/framework/RunStatistics.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/road/RoadHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(RoadDemo);

namespace {
constexpr const char* kReportSection = "road";
}

void RoadDemo::VisitFields(FieldVisitor& v) {
    v.Field("roadHandler", roadHandler);
    v.Field("pathHandler", pathHandler);
    v.Field("player", player);
}

void RoadDemo::Awake() {
    Handle<RoadDemo> self(this);
    RunReport::SetSection(kReportSection, [self] {
        // These zeros are what the report shows once the demo is gone, as the handle then yields
        // null.
        nlohmann::json r = {{"tiles_laid", 0}, {"max_gap_m", 0.0}, {"props_knocked", 0}, {"paths_found", 0}};
        RoadDemo* demo = self.Get();
        if (!demo) return r;
        const RunStatistics::Road& stats = RunStatistics::road;
        if (RoadHandler* road = demo->roadHandler.Get()) {
            r["tiles_laid"] = stats.tilesLaid;
            r["max_gap_m"] = stats.maxGap;
            r["road_length_m"] = road->allSpawnedRoadLength;
            r["tiles_reused"] = stats.tilesReused;
            // Left out until a tile has been reused, since there is no smallest distance before
            // that.
            if (stats.tilesReused > 0) r["min_reuse_behind_m"] = stats.minReuseBehind;
        }
        r["props_knocked"] = stats.propsKnocked;
        r["paths_found"] = demo->pathsFound;
        r["paths_searched"] = demo->pathsSearched;
        return r;
    });
}

void RoadDemo::OnDestroy() {
    RunReport::RemoveSection(kReportSection);
}

void RoadDemo::Start() {
    // Only the road pool: the demo has no guns, enemies or events.
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    Data::SetObjectPoolersHolder(holder);
    if (!holder->RoadPooler) holder->RoadPooler = AssetDatabase::Load<ObjectPoolerBase>("RoadPooler");
    if (holder->RoadPooler) holder->RoadPooler->AwakePooler();

    RoadHandler* road = roadHandler.Get();
    PathHandler* grid = pathHandler.Get();
    if (!road || !grid || !player) {
        Debug::LogError("RoadDemo needs its roadHandler, pathHandler and player set");
        return;
    }
    road->roadPooler = holder->RoadPooler;
    road->InjectPathHandler(grid);
    // Connected before CreateGrid and StartRoadHandle, so the updater is in place whenever the
    // grid starts to call it.
    grid->InjectEnemyHandler(this);
    grid->CreateGrid(Vec3(0));
    road->StartRoadHandle(player.Get());
}

void RoadDemo::StartUpdateEnemiesPaths(PathHandler* grid) {
    Rigidbody* body = player.Get();
    if (!grid || !body) return;
    for (const Handle<Transform>& end : grid->pathsEndPoints) {
        if (!end) continue;
        // Counted before the search, so pathsFound never exceeds pathsSearched; end points whose
        // handle is empty count in neither.
        pathsSearched++;
        if (grid->FindPath(body->position(), end->position())) pathsFound++;
    }
}

} // namespace ih
