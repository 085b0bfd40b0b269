#pragma once
#include "engine/math/MathUtil.h"
#include "engine/physics/RaycastHit.h"
#include "game/framework/MonoCached.h"
#include "game/weapons/BattleUnit.h"

#include <memory>
#include <string>

namespace ih {

/// A pooled bullet: flies straight along its forward and damages the first thing its short
/// forward ray meets; switches itself off after 2 s of real time.
class ObjectPoolerBase;

class Bullet final : public MonoCached, public BattleUnit {
    IH_COMPONENT(Bullet)
public:
    /// Seconds of real time a bullet lives when it hits nothing.
    static constexpr float kLifetime = 2.f;
    /// Ray length per unit of speed (the ray covers 0.02 s of flight).
    static constexpr float kRaySeconds = 0.02f;

    /// Authored data of the kind; copied on creation.
    std::shared_ptr<BattleUnitData> battleUnitDataToCopy;
    /// Effect pool tag of the sparks shown where the bullet lands ("" = none).
    std::string hitSparkName = "HitSpark";
    /// Metres, speed × 0.02, fixed on creation.
    float rayDistance = 0;
    Vec3 _forwardDirection{0, 0, 1};
    Vec3 _deltaPosition{0};

    const std::shared_ptr<BattleUnitData>& battleUnitData() const override { return m_data; }
    void SetBattleUnitData(std::shared_ptr<BattleUnitData> data) override;
    void Fly() override;
    void SearchTargets() override;
    void SetDamage(EntityCondition* targetToHit) override;
    void Deactivate() override;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void PrepareAhead() override;
    void OnEnable() override;
    void OnDisable() override;
    void CustomUpdate() override { Fly(); }

private:
    Routine LifeRoutine();

    std::shared_ptr<BattleUnitData> m_data;
    // Sparks where the bullet lands come from the effect pool, like every other effect.
    std::shared_ptr<ObjectPoolerBase> m_effectPooler;
    bool m_askedForPool = false;
    void HitSpark();
    RaycastHit m_hit;
    Transform* _transform = nullptr;
    GameObject* _gameObject = nullptr;
};

} // namespace ih
