#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/IPoolReturner.h"
#include "game/framework/IRoadEvent.h"
#include "game/framework/MonoCached.h"
#include "game/framework/StateMachine.h"

#include <array>
#include <memory>
#include <vector>

namespace ih {

class Collider;
class Enemy;
class FirePoint;
class RoadBlockData;
class Rigidbody;
struct TargetData;

/// A barricade across the road with guns on its gun points. It wakes when a truck drives into its
/// trigger volume, then shoots at every truck within 100 m, and opens (in a burst of explosions)
/// once its gun points are shot down to `conditionToDestroy` together. Enemies that drive in stand
/// still for a second.
class RoadBlock final : public MonoCached, public IRoadEvent, public IPoolReturner {
    IH_COMPONENT(RoadBlock)
public:
    /// Radius of the search for trucks to shoot at, metres.
    static constexpr float kTargetsRadius = 100;
    /// A gun point below this condition stops firing.
    static constexpr float kGunStopCondition = 50;
    /// Real seconds an enemy that drives in stands idle.
    static constexpr float kEnemyStopSeconds = 1;
    /// Radius of each obstacle clearing query, metres; its layer (Obstacle) as a mask.
    static constexpr float kClearRadius = 20;
    static constexpr uint32_t kObstacleMask = 1u << 10;
    /// Gun locations a fire point can have (GameEnums::GunLocation).
    static constexpr size_t kMaxGunPoints = 12;

    // Authored.
    std::shared_ptr<RoadBlockData> roadBlockData;
    /// The road opens when the gun points' summed condition falls to this or below.
    float conditionToDestroy = 100;

    // Run time.
    Handle<FirePoint> firePoint;
    /// One record per gun point; a record holds a truck's body or none, never a condition.
    std::vector<std::shared_ptr<TargetData>> targets;
    /// A truck has come; the guns have targets and fire.
    bool activated = false;

    bool isActive() const override;
    void SetIsActive(bool) override {}
    /// Places the roadblock `zSpawnOffset` ahead of the player on the road's axis, draws its fire
    /// point type, mounts the fire point and guns, resets the gun points and clears obstacles.
    void AwakeEvent(const Vec3& playerPosition) override;
    void ReturnObjectsToPool() override;

    void SetUpConditions();
    void SetUpTargets();
    /// A random record that holds a body, or null when none does.
    std::shared_ptr<TargetData> NotNullTarget() const;
    /// Sums the gun points' conditions, silences the guns of points below 50 and opens the road
    /// at or below conditionToDestroy.
    void CheckCondition();
    void AttackTargets();
    /// Explosions along the barricade, everything back to the pools.
    void OpenRoad();
    void DisableNearestObstacles();

    Routine SetUpRoadBlock();
    /// Gives the guns the trucks in range as targets and arms the roadblock. Runs at once on each
    /// truck collider that enters, so it is a plain call: a routine per collider would only hold
    /// a frame each until the next frame, and a convoy entering at once would grow the pool of
    /// routine frames in play.
    void SetTargets();
    Routine EnemyStopAndLaunch(Handle<Enemy> enemy);

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider* other) override;

private:
    /// An enemy standing idle here and the state it goes back to.
    struct StoppedEnemy {
        Handle<Enemy> enemy;
        State<Enemy>* previous = nullptr;
        /// Counts the stops, so that only the latest one's routine sends the enemy on.
        uint32_t stamp = 0;
    };
    StoppedEnemy* FindStopped(const Enemy* enemy);
    /// Looks up the trucks in range: one body per truck collider found, into m_foundBodies.
    int FindTargetBodies();
    /// Deals the first `bodies` of m_foundBodies out to random slots and arms the guns.
    void AssignTargets(int bodies);
    void Relaunch(StoppedEnemy& stopped);

    /// Room for every enemy the handler can have out at once, and more.
    std::array<StoppedEnemy, 8> m_stopped{};
    std::array<Collider*, 64> m_found{};
    std::array<Rigidbody*, 64> m_foundBodies{};
    std::vector<std::shared_ptr<TargetData>> m_records;
};

} // namespace ih
