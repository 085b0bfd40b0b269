#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// The rules by which a standing road prop is knocked down, shared by the prop component and its
/// tests. A prop stands frozen (kinematic, solid) until a body at least as heavy hits it faster
/// than kMinContactSpeed; it then flies, lets everything through after kPassableAfter seconds and
/// freezes where it lies kFrozenAfter seconds later.
struct PropKnockDown {
    /// Relative contact speed (m/s) a hit must exceed to knock a prop down.
    static constexpr float kMinContactSpeed = 1.f;
    /// Real seconds from the knock-down until the prop stops blocking (becomes a trigger).
    static constexpr float kPassableAfter = 0.5f;
    /// Real seconds from becoming passable until the prop freezes where it lies.
    static constexpr float kFrozenAfter = 2.f;
    /// Mass (kg) added at creation and at every reset, taken off again one frame after a knock-down.
    static constexpr float kStandingExtraMass = 1.f;

    /// Whether a contact of this relative velocity (other body minus the prop's) is a hit.
    static bool IsHit(const Vec3& relativeVelocity) {
        return glm::length(relativeVelocity) > kMinContactSpeed;
    }
    /// Whether a hit by a body of `kickedMass` knocks a prop of `propMass` down.
    static bool KnocksDown(float kickedMass, float propMass, bool propIsDefeated) {
        return !propIsDefeated && kickedMass >= propMass;
    }
    /// The prop's velocity after the hit: the kicked body's momentum shared over both masses. The
    /// kicked body keeps `kickVelocity`, as if it had not touched the prop.
    static Vec3 PropVelocity(float kickedMass, float propMass, const Vec3& kickVelocity) {
        float total = kickedMass + propMass;
        return total > 0 ? kickedMass * kickVelocity / total : Vec3(0);
    }
};

} // namespace ih
