#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"
#include "game/weapons/Gun.h"

#include <memory>
#include <vector>

namespace ih {

class GameObject;
class ObjectPoolerBase;

/// The hook gun: no moving parts, fires straight from its barrels with a spread and never aims.
class HookGun final : public Component, public Gun {
    IH_COMPONENT(HookGun)
public:
    std::vector<Handle<GameObject>> gunsBarrels;
    Quat bulletSpreadedRotation{1, 0, 0, 0};
    Quat rotationFromCurve{1, 0, 0, 0};
    std::vector<Vec3> gunsBarrelsUpDirections;
    float nextSpreadStep = 0;
    /// Earliest game time (s) of the next volley.
    float fireTimer = 0;
    std::shared_ptr<ObjectPoolerBase> battleUnitPooler;

    const std::shared_ptr<GunData>& gunData() const override { return m_gunData; }
    void SetGunData(std::shared_ptr<GunData> data) override { m_gunData = std::move(data); }
    const std::shared_ptr<TargetData>& targetData() const override { return m_targetData; }
    const std::shared_ptr<GunAnglesData>& allowableAngles() const override { return m_angles; }
    void SetAllowableAngles(std::shared_ptr<GunAnglesData> a) override { m_angles = std::move(a); }
    GameEnums::BattleType battleType() const override { return m_battleType; }
    void SetBattleType(GameEnums::BattleType t) override { m_battleType = t; }

    void SetGunData(GameEnums::GunDataType gunDataType) override;
    void SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) override;
    void SetTargetData(std::shared_ptr<TargetData> target) override { m_targetData = std::move(target); }
    void Fire() override;
    void CalculateBulletsSpread();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    std::shared_ptr<GunData> m_gunData;
    std::shared_ptr<TargetData> m_targetData;
    std::shared_ptr<GunAnglesData> m_angles;
    GameEnums::BattleType m_battleType = GameEnums::BattleType::Static;
    std::vector<Transform*> m_barrels;
    bool m_reportedNoTarget = false;
    bool m_spreadReady = false; // false until the spread was computed for the current orientation
};

} // namespace ih
