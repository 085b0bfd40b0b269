#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// The sound of a bullet landing: a ring on anything with a condition (trucks, helicopters,
/// roadblocks are metal), a thud on everything else. Played at the point it hit, from no source,
/// since the bullet is gone at once. A volley lands many bullets in one frame: a kind sounds at
/// most once every kMinGapSeconds, which is all an ear tells apart and leaves voices for the rest.
class ImpactSounds {
public:
    /// Real seconds between two impacts of one kind.
    static constexpr float kMinGapSeconds = 0.045f;
    static constexpr float kMinDistance = 40.f;  ///< metres at full volume
    static constexpr float kMaxDistance = 400.f; ///< metres beyond which it fades no further

    /// Loads the two clips (once; bullets call it on creation so no clip loads during play).
    static void Preload();
    /// Starts rendering the clips not loaded yet on a worker, for a Preload soon after.
    static void Prefetch();
    /// Plays the impact at `point` (world metres); `onMetal` picks the ring over the thud.
    static void Play(const Vec3& point, bool onMetal);
    /// Forgets the gaps (a new scene; tests).
    static void Reset();
};

} // namespace ih
