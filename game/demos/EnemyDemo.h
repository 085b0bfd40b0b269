#pragma once
#include "engine/core/Object.h"
#include "game/framework/GameEnums.h"
#include "game/framework/MonoCached.h"
#include "game/weapons/GunConfiguration.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ih {

class EnemyHandler;
class EntityCondition;
class FirePoint;
class FirePointData;
class PathHandler;
class Rigidbody;
class RoadHandler;
struct TargetData;

/// Entry of the enemy demo scene: wakes the chase pools, wires road, path grid and enemy handler
/// the way the chase start-up does, and mounts a turret fire point on the demo player body that
/// shoots the nearest listed enemy in range. Reports "enemies" in --report.
class EnemyDemo final : public MonoCached {
    IH_COMPONENT(EnemyDemo)
public:
    Handle<RoadHandler> roadHandler;
    Handle<PathHandler> pathHandler;
    Handle<EnemyHandler> enemyHandler;
    /// The body the enemies chase.
    Handle<Rigidbody> player;
    /// Fire point mounted on the player body, and the guns on it.
    GameEnums::FirePointType playerFirePointType = GameEnums::FirePointType::DM_FPType;
    std::shared_ptr<FirePointData> playerGuns;
    /// When set, these guns instead of playerGuns.
    std::vector<GunConfiguration> turretGuns;
    /// The turret picks enemies closer than this, metres.
    float turretRange = 60;

    // Run time.
    int64_t defeated = 0;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void CustomUpdate() override;

private:
    void MountTurret();
    void Aim(EntityCondition* condition, Rigidbody* body);
    void OnTargetDestroyed();

    Handle<FirePoint> m_turret;
    std::shared_ptr<TargetData> m_target;
    Handle<EntityCondition> m_watched;
};

} // namespace ih
