#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/weapons/Gun.h"

#include <memory>
#include <vector>

namespace ih {

class AudioSource;
class CachedParticles;
class GameObject;
class ObjectPoolerBase;

/// The turret: turns its head holder (yaw) and head (elevation) toward the target and fires
/// volleys of bullets, one per barrel, with a spread from its gun data's curve.
class TurretGun final : public Component, public GunState {
    IH_COMPONENT(TurretGun)
public:
    TurretGun() : GunState(GameEnums::BattleType::Tracking) {}
    using GunState::SetGunData;
    /// Added to the gun data's targeting speed (per second), authored per template.
    float targetingSpeedImprove = 0;
    /// Seconds taken off the pause between volleys, authored per template.
    float rateOfFireImprove = 0;
    /// The part that tilts; child of the head holder.
    Handle<GameObject> head;
    /// The part that turns about its up axis; its parent is the gun's mounting frame.
    Handle<GameObject> headHolder;
    /// Bullets leave from each barrel's position.
    std::vector<Handle<GameObject>> gunsBarrels;
    /// One muzzle effect per barrel, same index.
    std::vector<Handle<CachedParticles>> fireEffect;

    Quat bulletSpreadedRotation{1, 0, 0, 0};
    Quat rotationFromCurve{1, 0, 0, 0};
    /// Each barrel's up direction as recorded on creation.
    std::vector<Vec3> gunsBarrelsUpDirections;
    bool targetIsVisible = true;
    /// Earliest game time (s) of the next volley.
    float fireTimer = 0;
    /// Spread of the next volley, degrees.
    float nextSpreadStep = 0;
    float angleBtwn_targetDirZY_hhFWD = 0;
    float angleBtwn_targetDirXZ_hhrootFWD = 0;
    std::shared_ptr<ObjectPoolerBase> battleUnitPooler;
    AudioSource* turretShotSource = nullptr;

    void SetGunData(GameEnums::GunDataType gunDataType) override;
    void SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) override;
    void SetTargetData(std::shared_ptr<TargetData> target) override;
    void Fire() override;

    /// Turns toward the target with 0.1 s of lead, aiming one unit below it.
    void LookAtTarget();
    /// The rotation of the next volley from the spread curve at the next allowed shot.
    void CalculateBulletsSpread();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    Transform* m_head = nullptr;
    Transform* m_headHolder = nullptr;
    Transform* m_headHolderRoot = nullptr;
    std::vector<Transform*> m_barrels;
    bool m_reportedNoTarget = false;
    bool m_spreadReady = false; // false until the spread was computed for the current orientation
};

} // namespace ih
