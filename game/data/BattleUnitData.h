#pragma once
#include "engine/core/Layers.h"
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"

namespace ih {

/// One projectile kind (bullets, rockets, the hook). Each projectile works on its own copy.
class BattleUnitData final : public Data {
    IH_ASSET(BattleUnitData)
public:
    /// What stops the projectile (bullet rays, the rocket's proximity test).
    LayerMask interactibleWith;
    /// What a rocket's explosion damages.
    LayerMask damageable;
    /// Flight speed in metres per second.
    float speed = 50.f;
    /// Condition points taken per hit.
    float damage = 10.f;
    /// Explosion radius in metres (rockets only).
    float damageRadius = 0.f;
    /// Tracking rockets home in on their target; Static ones fly straight.
    GameEnums::BattleType battleType = GameEnums::BattleType::Static;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
