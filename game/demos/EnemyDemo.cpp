/*
 * Sets up a small chase around one body and lets a turret on it fight the enemies that come. Start
 * wires road, grid and enemy handler and mounts the turret last; each CustomUpdate then picks the
 * nearest enemy in range and hands it to Aim. Aim writes it into one target record shared with the
 * fire point and listens for that enemy's condition reaching zero, which raises the defeated
 * count. Awake registers a report section that reads these results through a callback, and
 * OnDestroy takes it out again.
 */
#include "game/demos/EnemyDemo.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/road/RoadHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/FirePointSetUp.h"

namespace ih {

IH_REGISTER_COMPONENT(EnemyDemo);

namespace {
constexpr const char* kReportSection = "enemies";
}

void EnemyDemo::VisitFields(FieldVisitor& v) {
    v.Field("roadHandler", roadHandler);
    v.Field("pathHandler", pathHandler);
    v.Field("enemyHandler", enemyHandler);
    v.Field("player", player);
    v.Field("playerFirePointType", playerFirePointType);
    v.Field("playerGuns", playerGuns);
    v.Field("turretGuns", turretGuns);
    v.Field("turretRange", turretRange);
}

void EnemyDemo::Awake() {
    // The gun figures are static and would otherwise carry over from an earlier scene into this
    // report.
    RunStatistics::guns = {};
    // The report callback holds a handle rather than this, so once the demo is gone it returns the
    // zeroed defaults below instead of reading a dead object.
    Handle<EnemyDemo> self(this);
    RunReport::SetSection(kReportSection, [self] {
        nlohmann::json r = {{"enemies_spawned", 0}, {"defeated", 0}, {"listed", 0}};
        EnemyDemo* demo = self.Get();
        if (!demo) return r;
        r["defeated"] = demo->defeated;
        r["shots"] = RunStatistics::guns.shots;
        r["hits"] = RunStatistics::guns.hits;
        if (Rigidbody* body = demo->player.Get())
            if (auto* condition = body->gameObject()->GetComponent<EntityCondition>())
                r["player_damage_taken"] = condition->maxCondition() - condition->currentCondition();
        if (EnemyHandler* handler = demo->enemyHandler.Get()) {
            r["enemies_spawned"] = RunStatistics::chase.enemiesSpawned;
            r["listed"] = handler->CurrentSessionEnemiesCount();
        }
        return r;
    });
}

void EnemyDemo::OnDestroy() {
    RunReport::RemoveSection(kReportSection);
}

void EnemyDemo::Start() {
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    holder->AwakeGeneralGameStatePoolers();
    DataReturnersHolder::Instance();
    // The difficulty reads the player's level from the player's truck data.
    if (!PlayerStaticRunTimeData::playerTruckData)
        if (auto authored = AssetDatabase::Load<TruckData>("PlayerTruckData"))
            PlayerStaticRunTimeData::playerTruckData = std::static_pointer_cast<TruckData>(authored->Clone());

    RoadHandler* road = roadHandler.Get();
    PathHandler* grid = pathHandler.Get();
    EnemyHandler* enemies = enemyHandler.Get();
    Rigidbody* body = player.Get();
    if (!road || !grid || !enemies || !body) {
        Debug::LogError("EnemyDemo needs its roadHandler, pathHandler, enemyHandler and player set");
        return;
    }
    // The chase's order: road gets the grid, grid and enemy handler each other, the grid at the
    // origin, the road for the player's body, then the enemy checks and spawning.
    road->roadPooler = holder->RoadPooler;
    road->InjectPathHandler(grid);
    grid->InjectEnemyHandler(enemies);
    enemies->enemyPooler = holder->EnemyPooler;
    enemies->pathHandler = grid;
    grid->CreateGrid(Vec3(0));
    road->StartRoadHandle(body);
    enemies->StartCheckingEnemiesPositions(body);
    enemies->StartSpawnRandomEnemyEveryPeriod(body);
    MountTurret();
}

void EnemyDemo::MountTurret() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    GameObject* fpObject =
        holder && holder->TrucksFirePointPooler
            ? holder->TrucksFirePointPooler->PermanentSpawn(EnumToName(playerFirePointType))
            : nullptr;
    FirePoint* fp = fpObject ? fpObject->GetComponent<FirePoint>() : nullptr;
    std::shared_ptr<FirePointData> guns = playerGuns;
    // A non-empty turretGuns list wins over playerGuns; the fresh FirePointData leaves the shared
    // playerGuns untouched.
    if (!turretGuns.empty()) {
        guns = std::make_shared<FirePointData>();
        guns->SetName("EnemyDemo turret");
        guns->gunsConfigurations = turretGuns;
    }
    if (!fp || !guns) {
        Debug::LogError("EnemyDemo has no fire point or guns for the player's turret");
        return;
    }
    fpObject->transform()->SetParent(player->transform(), false);
    fpObject->transform()->SetLocalPosition(Vec3(0));
    fpObject->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
    FirePointSetUp::PermanentSetUpFirePoint(*guns, *fp);
    m_target = std::make_shared<TargetData>();
    fp->SetUpTargets(m_target, GameEnums::TrackingGroup::FirstTrackingGroup);
    // Set last: CustomUpdate uses m_target unchecked, relying on a live m_turret to mean that the
    // record exists. The early return above leaves both empty, so the turret then stays idle.
    m_turret = fp;
}

void EnemyDemo::CustomUpdate() {
    FirePoint* fp = m_turret.Get();
    EnemyHandler* enemies = enemyHandler.Get();
    Rigidbody* body = player.Get();
    if (!fp || !enemies || !body) return;
    // The nearest enemy still out; the record changes in place, so the guns follow at once.
    Enemy* best = nullptr;
    // Starting at the range makes it the cut-off: with 60, enemies at 70, 50 and 45 metres give
    // the one at 45, and one at exactly 60 is passed over. On a tie the earlier in the list stays.
    float bestDistance = turretRange;
    for (const Handle<Enemy>& h : enemies->CurrentSessionEnemies()) {
        Enemy* e = h.Get();
        if (!e || !e->gameObject()->activeSelf()) continue;
        const float d = glm::length(e->transform()->position() - body->position());
        if (d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    if (best)
        Aim(best->GetComponent<EntityCondition>(), best->GetComponent<Rigidbody>());
    else
        Aim(nullptr, nullptr);
    // No body in the record means nothing in range, or an enemy without a Rigidbody; either way
    // the guns hold fire.
    if (m_target->target_rigidbody) fp->FirstTrackingAttack();
}

// Called on each update with a live turret, so the listener moves only when the watched condition
// changes; adding it again every time could count one defeat repeatedly. The record is rewritten
// in any case.
void EnemyDemo::Aim(EntityCondition* condition, Rigidbody* body) {
    if (m_watched.Get() != condition) {
        if (EntityCondition* old = m_watched.Get())
            old->OnZeroCondition.Remove<&EnemyDemo::OnTargetDestroyed>(this);
        if (condition) condition->OnZeroCondition.Add<&EnemyDemo::OnTargetDestroyed>(this);
        m_watched = condition;
    }
    m_target->target_rigidbody = body;
    m_target->target_condition = condition;
}

// Counts a zero only for the enemy watched at that moment, whoever caused it. Dropping the
// listener and clearing m_watched keeps a second zero from counting, and lets Aim subscribe afresh
// if the same condition is chosen again. The emptied record leaves the guns without a target until
// the next update.
void EnemyDemo::OnTargetDestroyed() {
    defeated++;
    if (EntityCondition* old = m_watched.Get())
        old->OnZeroCondition.Remove<&EnemyDemo::OnTargetDestroyed>(this);
    m_watched = nullptr;
    m_target->target_rigidbody = nullptr;
    m_target->target_condition = nullptr;
}

} // namespace ih
