#pragma once
#include "engine/math/MathUtil.h"
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"
#include "game/weapons/FirePointData.h"

#include <cstdint>
#include <memory>

namespace ih {

class Helicopter;

/// A helicopter as data: the fire point it takes from the helicopter fire-point pool, its guns, and
/// where it appears and flies relative to the player.
class HelicopterData final : public Data {
    IH_ASSET(HelicopterData)
public:
    /// Weapon-slot layout of the current arming; its name is the fire point's pool tag. Drawn anew
    /// at every arming.
    GameEnums::FirePointType firePointType = GameEnums::FirePointType::D_FPType;
    /// The guns of the fire point; gun types and gun data codes are drawn anew at every arming.
    std::shared_ptr<FirePointData> firePointData;
    /// Metres behind the player at which the helicopter appears.
    int32_t zSpawnOffset = 50;
    /// Kept for the data files; the condition comes from the difficulty rules.
    float maxCondition = 100;
    /// Metres: y is the flying height (world y), z the distance kept behind the target (negative:
    /// ahead of it); x is not used.
    Vec3 offsetFromTarget{0, 12, 25};
    /// Seconds, 0..2: the follow position leads the target by its velocity along z times this.
    /// The blend towards the follow position trails a target at speed v by v × 1 s, so 1 keeps the
    /// helicopter offsetFromTarget.z behind at any steady speed; 0 follows the plain position.
    float followLeadSeconds = 0;

    void VisitFields(FieldVisitor& v) override;

    /// Takes the fire point named like firePointType from the helicopter fire-point pool, mounts it
    /// on `owner` (zero local pose) as its firePoint and mounts the guns of firePointData on it.
    void PermanentSetUpHelicopter(Helicopter& owner);
    /// Gives the guns and the fire point back to their pools; the owner keeps flying.
    void ReturnFirePoint(Helicopter& owner);
    /// ReturnFirePoint, then the helicopter itself goes back to the event pool (switched off).
    void ReturnObjectsToPool(Helicopter& owner);
};

} // namespace ih
