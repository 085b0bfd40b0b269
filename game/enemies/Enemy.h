#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RaycastHit.h"
#include "game/framework/GameEnums.h"
#include "game/framework/INeedTarget.h"
#include "game/framework/IPoolReturner.h"
#include "game/framework/MonoCached.h"
#include "game/framework/StateMachine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace ih {

class Node;
class Rigidbody;
class Transform;
class Truck;

/// An enemy truck's driver: chases one target (the player's body) by path or by closing in behind
/// it, avoids what its two side sensors see, fires when the target is near and leaves when it is
/// far. A pooled object: the enemy handler launches it, its truck's zero condition or the distance
/// retires it.
class Enemy final : public MonoCached, public INeedTarget, public IPoolReturner {
    IH_COMPONENT(Enemy)
public:
    /// The guns fire while the target is closer than this, metres.
    static constexpr float kAttackDistance = 60;
    /// Beyond this distance from its target the enemy retires itself, metres.
    static constexpr float kLeaveDistance = 300;

    // Authored.
    GameEnums::EnemyFollowType followType = GameEnums::EnemyFollowType::PathFollow;
    /// Origin and orientation of the side sensors (a child of the truck, ahead of its body).
    Handle<Transform> sensorsPosition;
    /// Ray length of each sensor, metres.
    float sensorsLength = 5;
    /// Sideways distance of each sensor origin from sensorsPosition, metres.
    float sideSensorsOffset = 1;
    /// Outward yaw of each sensor ray, degrees.
    float sensorsAngle = 15;

    // Run time.
    Handle<Truck> truck;
    Vec3 sensorsStartPos{0};
    Vec3 sensorsRSidePos{0};
    Vec3 sensorsLSidePos{0};
    /// From the sensor centre to the right origin; fixed in world space at launch.
    Vec3 sideSensorsOffsetVec{0};
    /// Whether the left sensor hit at the last query.
    bool avoiding = false;
    /// The path being followed: a pool list of the path grid, or null.
    std::vector<Node*>* path = nullptr;
    Node* currentNode = nullptr;
    int32_t targetIndex = 0;
    /// Made at each launch; roadblocks switch it to IdleState for a moment.
    std::optional<StateMachine<Enemy>> followTypeStateController;

    static void CreateStateDictionary();

    /// Takes the truck, builds it from its data, listens for its zero condition, enters the
    /// follow type's state, fixes the sensor offsets and sets the condition from the difficulty.
    void AwakeEnemy();
    /// Draws the next truck model, fire point and guns into the truck data; they show at the next
    /// set-up from the same data.
    void RandomizeData();
    void InjectNewTargetData(Rigidbody* targetRigidbody) override;
    std::shared_ptr<TargetData> targetData() const override { return m_targetData; }
    void SetTargetData(std::shared_ptr<TargetData> data) override { m_targetData = std::move(data); }
    /// The chased body, or null.
    Rigidbody* targetRigidbody() const;
    /// Adopts a path (null or empty: no path steering until the next one).
    void ReTracePath(std::vector<Node*>* newPath);
    /// True when there is a path with at least one node.
    bool PathCheck() const { return path && !path->empty(); }
    /// Side sensors: −0.2 for a hit on the right, +0.2 on the left, 0 for none or both.
    float AvoidForce();
    /// Fires both gun groups below 60 m; retires the enemy beyond 300 m.
    void AttackTarget();
    /// Gives the truck's parts back to their pools and switches the enemy off, once per launch.
    void ReturnObjectsToPool() override;
    /// Launched and not yet retired.
    bool launched() const { return m_launched; }

    void VisitFields(FieldVisitor& v) override;
    void CustomUpdate() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unsubscribe();
    void RestoreBodyLayer();

    std::shared_ptr<TargetData> m_targetData;
    RaycastHit m_hit;
    int m_sensorMask = -1;
    bool m_launched = false;
    bool m_subscribed = false;
    int m_bodyLayer = 0;
};

} // namespace ih
