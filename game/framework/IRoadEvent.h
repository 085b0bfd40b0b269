#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// A road event the generator starts one at a time (helicopter, roadblock, stone blockage).
class IRoadEvent {
public:
    virtual ~IRoadEvent() = default;
    /// Whether the event is still running; the generator waits for it before starting the next.
    virtual bool isActive() const = 0;
    virtual void SetIsActive(bool active) = 0;
    /// Starts the event near the player, given his world position in metres.
    virtual void AwakeEvent(const Vec3& playerPosition) = 0;
};

} // namespace ih
