#pragma once
#include "game/framework/TargetData.h"

#include <memory>

namespace ih {

class Rigidbody;

/// Something that chases and shoots one body (enemy trucks, helicopters).
class INeedTarget {
public:
    virtual ~INeedTarget() = default;
    /// The record this object aims with, shared with the guns of its first tracking group; null
    /// before the first injection.
    virtual std::shared_ptr<TargetData> targetData() const = 0;
    virtual void SetTargetData(std::shared_ptr<TargetData> data) = 0;
    /// Makes a new record for `targetRigidbody` (in practice the player truck's body), keeps it as
    /// targetData and gives it to the fire point's first tracking group.
    virtual void InjectNewTargetData(Rigidbody* targetRigidbody) = 0;
};

} // namespace ih
