#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/RaycastHit.h"
#include "game/weapons/BattleUnit.h"

#include <memory>
#include <vector>

namespace ih {

class Collider;
class ObjectPoolerBase;

/// The hook: a projectile kind that does nothing. It stays where it was spawned, and neither
/// flight, targets nor contacts of its trigger volume change anything.
class Hook final : public Component, public BattleUnit {
    IH_COMPONENT(Hook)
public:
    std::shared_ptr<BattleUnitData> battleUnitDataToCopy;
    float rayDistance = 0;
    Vec3 _forwardDirection{0, 0, 1};
    Vec3 _deltaPosition{0};
    std::vector<Collider*> hits;
    std::shared_ptr<ObjectPoolerBase> effectPooler;

    const std::shared_ptr<BattleUnitData>& battleUnitData() const override { return m_data; }
    void SetBattleUnitData(std::shared_ptr<BattleUnitData> data) override { m_data = std::move(data); }
    void Fly() override {}
    void SearchTargets() override {}
    void SetDamage(EntityCondition*) override {}
    void Deactivate() override {}

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnTriggerEnter(Collider*) override {}

private:
    std::shared_ptr<BattleUnitData> m_data;
    RaycastHit m_hit;
    Transform* _transform = nullptr;
    GameObject* _gameObject = nullptr;
};

} // namespace ih
