#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/weapons/Gun.h"

#include <memory>
#include <vector>

namespace ih {

class AudioSource;
class GameObject;
class ObjectPoolerBase;

/// The hook gun: no moving parts, fires straight from its barrels with a spread and never aims.
class HookGun final : public Component, public GunState {
    IH_COMPONENT(HookGun)
public:
    HookGun() : GunState(GameEnums::BattleType::Static) {}
    using GunState::SetGunData;
    std::vector<Handle<GameObject>> gunsBarrels;
    Quat bulletSpreadedRotation{1, 0, 0, 0};
    Quat rotationFromCurve{1, 0, 0, 0};
    std::vector<Vec3> gunsBarrelsUpDirections;
    float nextSpreadStep = 0;
    /// Earliest game time (s) of the next volley.
    float fireTimer = 0;
    std::shared_ptr<ObjectPoolerBase> battleUnitPooler;
    /// The shot's sound, found on the gun or below it on creation; none makes a silent gun.
    AudioSource* hookShotSource = nullptr;

    void SetGunData(GameEnums::GunDataType gunDataType) override;
    void SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) override;
    void SetTargetData(std::shared_ptr<TargetData> target) override { m_targetData = std::move(target); }
    void Fire() override;
    void CalculateBulletsSpread();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    std::vector<Transform*> m_barrels;
    bool m_reportedNoTarget = false;
    bool m_spreadReady = false; // false until the spread was computed for the current orientation
};

} // namespace ih
