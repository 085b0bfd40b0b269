#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/weapons/Gun.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

class AudioSource;
class GameObject;
class ObjectPoolerBase;

/// The rocket launcher: turns like the turret and launches one rocket per barrel at its target.
/// Launchers of static rockets aim ahead of the target; homing rockets correct their own course.
class RocketGun final : public Component, public GunState {
    IH_COMPONENT(RocketGun)
public:
    RocketGun() : GunState(GameEnums::BattleType::Tracking) {}
    using GunState::SetGunData;
    Handle<GameObject> head;
    Handle<GameObject> headHolder;
    std::vector<Handle<GameObject>> gunsBarrels;
    Vec3 targetDirection{0};
    Vec3 targetPosSpeedBased{0};
    Vec3 targetPosHeightDiffBased{0};
    bool targetIsVisible = true;
    /// Earliest game time (s) of the next volley.
    float fireTimer = 0;
    float angleBtwn_targetDirZY_hhFWD = 0;
    float angleBtwn_targetDirXZ_hhrootFWD = 0;
    std::shared_ptr<ObjectPoolerBase> battleUnitPooler;
    AudioSource* rocketLaunchSource = nullptr;
    /// A battle unit whose tag contains this flies straight, so the launcher leads the target.
    std::string staticRocketName = "RocketStatic";

    void SetGunData(GameEnums::GunDataType gunDataType) override;
    void SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) override;
    void SetTargetData(std::shared_ptr<TargetData> target) override;
    void Fire() override;

    /// The point the launcher turns toward this frame.
    Vec3 AimPoint() const;
    void LookAtTarget();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    Transform* m_head = nullptr;
    Transform* m_headHolder = nullptr;
    Transform* m_headHolderRoot = nullptr;
    std::vector<Transform*> m_barrels;
    bool m_reportedNoTarget = false;
};

} // namespace ih
