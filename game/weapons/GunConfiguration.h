#pragma once
#include "game/framework/GameEnums.h"

namespace ih {

class FieldVisitor;

/// Which gun sits on one gun location of a fire point, how it behaves and which tuning it uses.
struct GunConfiguration {
    /// Gun template to mount; its name is the guns pool tag. None leaves the location empty.
    GameEnums::Gun gunType = GameEnums::Gun::None;
    /// Tracking guns turn toward their target; Static guns keep their mounting direction.
    GameEnums::BattleType battleType = GameEnums::BattleType::Tracking;
    /// The gun point, matched by its location path name.
    GameEnums::GunLocation locationPath = GameEnums::GunLocation::DoorsRight;
    /// The fire point group the gun joins.
    GameEnums::TrackingGroup trackingGroup = GameEnums::TrackingGroup::FirstTrackingGroup;
    /// The gun data code (100 x rate + 10 x damage + speed level).
    GameEnums::GunDataType gunDataType = GameEnums::GunDataType::LrLdLs;

    bool operator==(const GunConfiguration&) const = default;

    void VisitFields(FieldVisitor& v);
};

} // namespace ih
