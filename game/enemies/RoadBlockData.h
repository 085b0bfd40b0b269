#pragma once
#include "engine/core/Layers.h"
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"

#include <cstdint>
#include <memory>

namespace ih {

class FirePointData;
class RoadBlock;

/// Authored settings of a roadblock: what it shoots at, which guns it mounts and how much its gun
/// points take before the road opens.
class RoadBlockData final : public Data {
    IH_ASSET(RoadBlockData)
public:
    /// Layers searched for trucks to shoot at.
    LayerMask damageable;
    /// Kept for the data files; nothing reads it.
    LayerMask obstacle;
    /// Fire point type of the current set-up; redrawn at each arming (never DCMP_FPType).
    GameEnums::FirePointType firePointType = GameEnums::FirePointType::D_FPType;
    /// The guns, used as authored on whichever of their locations the fire point has.
    std::shared_ptr<FirePointData> firePointData;
    /// Metres ahead of the player at which the roadblock is placed.
    int32_t zSpawnOffset = 200;
    /// Condition each gun point starts with.
    float conditionPerGun = 150;
    /// Kept for the data files; nothing reads it.
    float conditionPerWall = 0;

    /// Takes a fire point of firePointType from the roadblock fire point pool, mounts it on the
    /// roadblock and mounts its guns. Nothing happens (one error line) without that pool or tag.
    void PermanentSetUpRoadBlock(RoadBlock& owner);
    /// Gives the guns, the fire point and the roadblock itself back to their pools; the roadblock
    /// holds no fire point afterwards, so a second call returns nothing twice.
    void ReturnObjectsToPool(RoadBlock& owner);

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
