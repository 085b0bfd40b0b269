#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/pathfinding/IEnemyPathsUpdater.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace ih {

class Enemy;
class GameObject;
class ObjectPoolerBase;
class PathHandler;
class Rigidbody;
class TruckData;

/// Keeps the enemies of a chase: spawns one behind the player every period while fewer than the
/// maximum are listed, gives each its target and a path, re-paths them all whenever the path grid
/// moves and drops the destroyed and the left-behind ones. All waits are in real time. Also holds
/// the difficulty rules, which read the player's level (the fire point type of the player's truck)
/// and the session complexity.
class EnemyHandler final : public Component, public IEnemyPathsUpdater {
    IH_COMPONENT(EnemyHandler)
public:
    /// Metres behind the player that enemies appear.
    static constexpr float kSpawnBehind = 70;
    /// Real seconds between two rises of the maximum count, and the count it rises to.
    static constexpr float kIncreaseMaxCountPeriod = 10;
    static constexpr int32_t kMaxCountCap = 3;
    /// Enemies whose truck condition is below this are dropped from the list.
    static constexpr float kRemovedCondition = 0.95f;

    /// Kept gun data codes, in the fixed walk order; a plain array, so asking costs no allocation.
    struct GunDataTypeList {
        std::array<int32_t, 27> codes{};
        int32_t count = 0;
        const int32_t* begin() const { return codes.data(); }
        const int32_t* end() const { return codes.data() + count; }
    };

    /// Enemies counted as alive.
    std::vector<Handle<Enemy>> currentSessionEnemies;
    /// Metres from the player beyond which a check retires an enemy.
    float distanceToDestroyEnemy = 60;
    /// Real seconds before each check pass.
    float enemiesPositionsCheckPeriod = 5;
    /// Real seconds between spawns.
    float enemySpawnEveryPeriodTime = 15;
    /// Spawning happens only while fewer enemies are listed.
    int32_t maxCurrentSessionEnemiesCount = 3;
    /// Kept for the scene files; nothing reads it.
    int32_t enemiesPoolCount = 0;
    std::shared_ptr<ObjectPoolerBase> enemyPooler;
    Handle<PathHandler> pathHandler;
    Handle<Rigidbody> player_rigidbody;

    const std::vector<Handle<Enemy>>& CurrentSessionEnemies() const { return currentSessionEnemies; }
    int32_t CurrentSessionEnemiesCount() const { return int32_t(currentSessionEnemies.size()); }

    void InjectPathHandler(PathHandler* handler);
    void StartCheckingEnemiesPositions(Rigidbody* playerRigidbody);
    /// Starts the spawn routine and the maximum-count routine.
    void StartSpawnRandomEnemyEveryPeriod(Rigidbody* playerRigidbody);
    /// Starts a re-path pass (the path grid calls this after each refresh).
    void StartUpdateEnemiesPaths(PathHandler* handler) override;

    /// Takes a random enemy from the pool behind the player and launches it.
    void SpawnRandomEnemy();
    /// x: a whole number in [−W/2, W/2) with W the grid width; the player's y; 70 m behind along z.
    Vec3 RandomPositionNearPlayer() const;
    /// Launch, list, target, first path.
    void SetUpEnemyAndLaunch(GameObject* enemyObject);
    /// A path from 1 m ahead of the truck to a random end point.
    void UpdateEnemyPath(Enemy& enemy);
    /// Destroys every listed enemy that is still out (through its condition, unless invincible).
    void GameOver();
    void AddEnemyPlayerToCurrentSession(Enemy* enemy);

    Routine SpawnRandomEnemyEveryPeriod();
    Routine IncreaseMaxCount();
    Routine CheckingEnemiesPosition();
    Routine SlowUpdateEnemiesPaths(Handle<PathHandler> handler);

    // Difficulty. P = the player's level (0, 1, 3 or 7), C = complexity 0..2.
    /// P × C.
    static int32_t IncreaseFromCompAndLvl(int32_t playerFP, int32_t compl_);
    /// A uniform whole number from the table of P (0 for any other P).
    static int32_t EnemyConditionCalculatedFromPlayerLevelAndComplexity();
    static int32_t EnemyConditionFor(int32_t playerLevel, int32_t complexity);
    /// Low [P − 2, P), Medium [P, P + 2), High [P + 2, 10), otherwise 3; not clamped here.
    static int32_t RandomFirePointTypeFromComplexity();
    static int32_t RandomFirePointTypeFor(int32_t playerLevel, int32_t complexity);
    /// Codes with digit sum ≤ 5 (Low), = 6 (Medium), ≥ 7 (High); none for another complexity.
    static GunDataTypeList PossibleGunDataTypesFromComplexity();
    static GunDataTypeList PossibleGunDataTypesFor(int32_t complexity);
    /// The player's level: the fire point type of the player's truck data, −1 without one.
    static int32_t PlayerLevel();
    /// The current session complexity as 0, 1 or 2.
    static int32_t CurrentComplexity();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    void RemoveFromList(Enemy* enemy);
};

} // namespace ih
