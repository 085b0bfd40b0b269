/*
 * Runs the enemies of a chase as coroutines around one shared list, currentSessionEnemies. The
 * spawn loop launches a pooled enemy and lists it, the check loop drops entries that are gone,
 * damaged or too far off, and a third routine raises the limit the spawn loop compares against. A
 * re-path pass hands out new paths, one list entry per frame. The list may change while a routine
 * waits, so handles are resolved again after each wait. Spawning needs both the path grid and the
 * player's body; until they are set it logs an error and launches nothing.
 */
#include "game/enemies/EnemyHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyStateDictionary.h"
#include "game/framework/RunStatistics.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"

#include <algorithm>
#include <limits>

namespace ih {

IH_REGISTER_COMPONENT(EnemyHandler);

void EnemyHandler::VisitFields(FieldVisitor& v) {
    v.Field("distanceToDestroyEnemy", distanceToDestroyEnemy);
    v.Field("enemiesPositionsCheckPeriod", enemiesPositionsCheckPeriod);
    v.Field("enemySpawnEveryPeriodTime", enemySpawnEveryPeriodTime);
    v.Field("maxCurrentSessionEnemiesCount", maxCurrentSessionEnemiesCount);
    v.Field("enemiesPoolCount", enemiesPoolCount);
    v.Field("pathHandler", pathHandler);
    v.Field("player_rigidbody", player_rigidbody);
}

void EnemyHandler::Awake() {
    RunStatistics::chase.enemiesSpawned = 0;
    // Room for 15 handles up front, so listing enemies in play does not reallocate until that many
    // are listed.
    currentSessionEnemies.reserve(15);
    EnemyStateDictionary::CreateStateDictionary();
    enemyPooler = ObjectPoolersHolder::Instance()->EnemyPooler;
}

void EnemyHandler::InjectPathHandler(PathHandler* handler) {
    pathHandler = handler;
}

void EnemyHandler::StartCheckingEnemiesPositions(Rigidbody* playerRigidbody) {
    // Kept on the handler rather than passed to the routine, so each check reads the body that was
    // given last.
    player_rigidbody = playerRigidbody;
    StartCoroutine(CheckingEnemiesPosition());
}

void EnemyHandler::StartSpawnRandomEnemyEveryPeriod(Rigidbody* playerRigidbody) {
    player_rigidbody = playerRigidbody;
    StartCoroutine(SpawnRandomEnemyEveryPeriod());
    StartCoroutine(IncreaseMaxCount());
}

void EnemyHandler::StartUpdateEnemiesPaths(PathHandler* handler) {
    // Passed as a handle because the pass spans several frames, and the grid may be destroyed
    // between them.
    StartCoroutine(SlowUpdateEnemiesPaths(Handle<PathHandler>(handler)));
}

Routine EnemyHandler::SpawnRandomEnemyEveryPeriod() {
    // The wait comes first, so with the default period nothing appears in the first 15 seconds.
    // The field is read anew each round, so a changed period applies from the next wait.
    co_await WaitForSecondsRealtime{enemySpawnEveryPeriodTime};
    // The size includes handles whose enemy is already gone; they hold a place until the check
    // loop erases them.
    if (CurrentSessionEnemiesCount() < maxCurrentSessionEnemiesCount) SpawnRandomEnemy();
    co_await ReplaceWith{SpawnRandomEnemyEveryPeriod()};
}

Routine EnemyHandler::IncreaseMaxCount() {
    co_await WaitForSecondsRealtime{kIncreaseMaxCountPeriod};
    // The routine ends by not chaining itself again once the cap is reached. Starting from 1, the
    // limit becomes 2 after 10 seconds and 3 after 20, and the wait after that is the last.
    if (maxCurrentSessionEnemiesCount <= kMaxCountCap - 1) {
        maxCurrentSessionEnemiesCount++;
        co_await ReplaceWith{IncreaseMaxCount()};
    }
}

void EnemyHandler::SpawnRandomEnemy() {
    // The holder may have loaded the pool by name after this handler was made.
    if (!enemyPooler)
        if (ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance()) enemyPooler = holder->EnemyPooler;
    if (!enemyPooler) {
        Debug::LogError("EnemyHandler has no enemy pool to spawn from");
        return;
    }
    if (!player_rigidbody || !pathHandler) {
        Debug::LogError("EnemyHandler needs the player's body and the path grid before spawning");
        return;
    }
    GameObject* enemyObject = enemyPooler->SpawnRandom(RandomPositionNearPlayer(), Quat(1, 0, 0, 0));
    if (enemyObject) SetUpEnemyAndLaunch(enemyObject);
}

Vec3 EnemyHandler::RandomPositionNearPlayer() const {
    const PathHandler* grid = pathHandler.Get();
    const Rigidbody* player = player_rigidbody.Get();
    const int32_t w = grid ? grid->pathGridWidth : 0;
    // Integer division: a width of 15 gives 7, so x falls on a whole number from −7 to 6.
    const int32_t half = w / 2;
    // A width of 0 or 1 would leave an empty range to draw from, so x stays 0.
    const float x = half > 0 ? float(Random::Range(-half, half)) : 0.f;
    const Vec3 p = player ? player->position() : Vec3(0);
    return Vec3(x, p.y, p.z - kSpawnBehind);
}

void EnemyHandler::SetUpEnemyAndLaunch(GameObject* enemyObject) {
    Enemy* enemy = enemyObject ? enemyObject->GetComponent<Enemy>() : nullptr;
    if (!enemy) {
        Debug::LogError((enemyObject ? enemyObject->name() : std::string("(none)")) +
                        " has no Enemy to launch");
        return;
    }
    enemy->AwakeEnemy();
    enemy->RandomizeData();
    // A pool that came round to an enemy still listed relaunches it; it is listed once.
    if (std::find(currentSessionEnemies.begin(), currentSessionEnemies.end(), Handle<Enemy>(enemy)) ==
        currentSessionEnemies.end())
        currentSessionEnemies.push_back(enemy);
    // Counts launches, not distinct enemies: a relaunched one that was already listed counts
    // again.
    RunStatistics::chase.enemiesSpawned++;
    enemy->InjectNewTargetData(player_rigidbody.Get());
    UpdateEnemyPath(*enemy);
}

// Without a grid, a truck or a usable end point the enemy is given a null path, so ReTracePath is
// called on every way out.
void EnemyHandler::UpdateEnemyPath(Enemy& enemy) {
    PathHandler* grid = pathHandler.Get();
    Truck* truck = enemy.truck.Get();
    if (!grid || !truck || grid->pathsEndPoints.empty()) {
        enemy.ReTracePath(nullptr);
        return;
    }
    const size_t pick = size_t(Random::Range(0, int(grid->pathsEndPoints.size())));
    Transform* end = grid->pathsEndPoints[pick].Get();
    if (!end) {
        enemy.ReTracePath(nullptr);
        return;
    }
    Transform* t = truck->transform();
    enemy.ReTracePath(grid->FindPath(t->position() + t->forward(), end->position()));
}

// Stops at the first index without an end point: with three enemies and two ends, the third keeps
// the path it had. An entry without a truck or an end is skipped, but still uses up its frame.
Routine EnemyHandler::SlowUpdateEnemiesPaths(Handle<PathHandler> handler) {
    for (size_t i = 0; i < currentSessionEnemies.size(); ++i) {
        PathHandler* grid = handler.Get();
        if (!grid || i >= grid->pathsEndPoints.size()) co_return;
        Enemy* enemy = currentSessionEnemies[i].Get();
        Truck* truck = enemy ? enemy->truck.Get() : nullptr;
        Transform* end = grid->pathsEndPoints[i].Get();
        if (truck && end) {
            Transform* t = truck->transform();
            // Enemy i takes end point i, so the listed enemies spread over different ends.
            enemy->ReTracePath(grid->FindPath(t->position() + t->forward(), end->position()));
        }
        co_await WaitForEndOfFrame{};
    }
}

void EnemyHandler::RemoveFromList(Enemy* enemy) {
    // Erasing keeps the order of the rest but shifts them down one slot, which matters to the
    // routines that walk the list by index. An enemy that is not listed is ignored.
    auto it = std::find(currentSessionEnemies.begin(), currentSessionEnemies.end(), Handle<Enemy>(enemy));
    if (it != currentSessionEnemies.end()) currentSessionEnemies.erase(it);
}

Routine EnemyHandler::CheckingEnemiesPosition() {
    co_await WaitForSecondsRealtime{enemiesPositionsCheckPeriod};
    // The index advances after a removal too: the enemy moved into the slot waits for the next pass.
    for (size_t i = 0; i < currentSessionEnemies.size(); ++i) {
        Enemy* enemy = currentSessionEnemies[i].Get();
        if (!enemy) {
            currentSessionEnemies.erase(currentSessionEnemies.begin() + std::ptrdiff_t(i));
        } else {
            const Rigidbody* player = player_rigidbody.Get();
            // With no player body the distance comes out as 0, so no enemy is retired for being
            // left behind.
            const Vec3 playerPos = player ? player->position() : enemy->transform()->position();
            const float distance = glm::length(playerPos - enemy->transform()->position());
            Truck* truck = enemy->truck.Get();
            const EntityCondition* condition = truck ? truck->trucksCondition.Get() : nullptr;
            // Only unlists the enemy; its object stays switched on, unlike the distance case
            // below. Both cases can apply in one pass, and the second removal then finds nothing
            // left to erase.
            if (condition && condition->currentCondition() < kRemovedCondition) RemoveFromList(enemy);
            if (distance > distanceToDestroyEnemy) {
                // Called while the object is still active; the enemy itself is switched off only
                // afterwards.
                enemy->ReturnObjectsToPool();
                enemy->gameObject()->SetActive(false);
                RemoveFromList(enemy);
            }
        }
        // One entry per frame spreads the cost, so a pass over three enemies takes three frames
        // before the next period begins.
        co_await WaitForEndOfFrame{};
    }
    co_await ReplaceWith{CheckingEnemiesPosition()};
}

void EnemyHandler::GameOver() {
    for (size_t i = 0; i < currentSessionEnemies.size(); ++i) {
        Enemy* enemy = currentSessionEnemies[i].Get();
        // One already retired is not blown up a second time.
        if (!enemy || !enemy->gameObject()->activeSelf()) continue;
        EntityCondition* condition = enemy->GetComponent<EntityCondition>();
        if (!condition || condition->invincible) continue;
        // Infinite damage makes the amount independent of how much condition the enemy has left.
        condition->AddDamage(std::numeric_limits<float>::infinity());
    }
}

// Only lists the enemy: no launch, no target, no path and no rise in the spawn count. Unlike
// SetUpEnemyAndLaunch it does not look for an existing entry, so add an enemy once.
void EnemyHandler::AddEnemyPlayerToCurrentSession(Enemy* enemy) {
    if (enemy) currentSessionEnemies.push_back(enemy);
}

} // namespace ih
