#pragma once
#include <cstdint>

namespace ih {

/// Process-wide tallies of what the guns did, for the range's report and for balancing runs.
struct WeaponStats {
    /// Projectiles that left a barrel.
    static inline uint64_t shots = 0;
    /// Damage (or blast healing) applied to a condition by a projectile.
    static inline uint64_t hits = 0;
    static void Reset() { shots = hits = 0; }
};

} // namespace ih
