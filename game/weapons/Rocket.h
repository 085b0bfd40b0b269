#pragma once
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/framework/MonoCached.h"
#include "game/weapons/BattleUnit.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

class Collider;
class GameObject;
class ObjectPoolerBase;
struct TargetData;

/// A pooled rocket: flies straight or homes in on its target, explodes near anything it touches or
/// 3 s of real time after launch, and damages everything in its blast radius less 10 per metre of
/// distance (far targets are healed by the negative amount).
class Rocket final : public MonoCached, public BattleUnit {
    IH_COMPONENT(Rocket)
public:
    /// Seconds of real time from launch to the explosion when it meets nothing.
    static constexpr float kFuseSeconds = 3.f;
    /// Damage lost per metre between the blast centre and the target's object.
    static constexpr float kFallOffPerMetre = 10.f;
    /// Proximity radius per unit of speed.
    static constexpr float kProximityPerSpeed = 0.005f;

    std::shared_ptr<BattleUnitData> battleUnitDataToCopy;
    Vec3 _forwardDirection{0, 0, 1};
    Vec3 _deltaPosition{0};
    /// The colliders found by the last explosion.
    std::vector<Collider*> hits;
    /// The target given at launch; an empty record before the first launch.
    std::shared_ptr<TargetData> targetData;
    bool isLaunched = false;
    /// The trail effect taken at launch (left behind when the rocket goes off).
    Handle<GameObject> trail;
    std::shared_ptr<ObjectPoolerBase> effectPooler;
    std::string smallExplosionName = "SmallExplosion";
    std::string rocketTrailName = "RocketTrail";

    /// Starts the flight toward `target` (the launcher calls it right after the spawn).
    void Launch(std::shared_ptr<TargetData> target);
    /// Blast: damages every damageable collider in the radius, switches off, plays the effect.
    void Explosion();

    const std::shared_ptr<BattleUnitData>& battleUnitData() const override { return m_data; }
    void SetBattleUnitData(std::shared_ptr<BattleUnitData> data) override { m_data = std::move(data); }
    void Fly() override;
    void SearchTargets() override;
    void SetDamage(EntityCondition* targetToHit) override;
    void Deactivate() override;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomUpdate() override { Fly(); }

private:
    Routine FuseRoutine();
    ObjectPoolerBase* EffectPool();

    std::shared_ptr<BattleUnitData> m_data;
    /// The empty record a launch without a target flies on.
    std::shared_ptr<TargetData> m_noTarget;
    Transform* _transform = nullptr;
    GameObject* _gameObject = nullptr;
    RoutineHandle m_fuse;
};

} // namespace ih
