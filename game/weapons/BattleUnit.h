#pragma once
#include <memory>

namespace ih {

class BattleUnitData;
class EntityCondition;

/// A projectile taken from the battle-unit pool (bullet, rocket, hook). It works on its own copy
/// of its kind's data.
class BattleUnit {
public:
    virtual ~BattleUnit() = default;
    /// The projectile's own copy of its data (null before creation).
    virtual const std::shared_ptr<BattleUnitData>& battleUnitData() const = 0;
    virtual void SetBattleUnitData(std::shared_ptr<BattleUnitData> data) = 0;
    /// One frame of flight.
    virtual void Fly() = 0;
    virtual void SearchTargets() = 0;
    /// Applies the projectile's damage to `targetToHit` (null: nothing to damage).
    virtual void SetDamage(EntityCondition* targetToHit) = 0;
    /// Switches the projectile off; it stays in its pool's rotation.
    virtual void Deactivate() = 0;
};

} // namespace ih
