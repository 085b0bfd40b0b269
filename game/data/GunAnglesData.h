#pragma once
#include "engine/core/Asset.h"

namespace ih {

/// The angle limits of a gun on one gun point, in whole degrees. A gun without angle data uses
/// the defaults below (which are also what a new asset starts with).
class GunAnglesData final : public Asset {
    IH_ASSET(GunAnglesData)
public:
    static constexpr int headHolderMaxAngle = 180;
    static constexpr int headMaxAngle = 60;
    static constexpr int headMinAngle = -20;
    static constexpr int startDirectionAngle = 0;

    /// Largest angle (0..180) between the target direction in the turning plane and the mount's
    /// forward at which the gun still turns.
    int HeadHolderMaxAngle = headHolderMaxAngle;
    /// Open interval of allowed target elevation, positive above the head holder's forward.
    int HeadMaxAngle = headMaxAngle;
    int HeadMinAngle = headMinAngle;
    /// Yaw about the mount's up axis at which the gun is set when mounted.
    int StartDirectionAngle = startDirectionAngle;

    void VisitFields(FieldVisitor& v) override;
};

} // namespace ih
