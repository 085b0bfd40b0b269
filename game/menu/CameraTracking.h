#pragma once
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

namespace ih {

/// The menu camera's flight between two points of view (to a gun point of the preview truck and
/// back), one second of game time long.
class CameraTracking {
public:
    /// Seconds of game time a flight lasts.
    static constexpr float kDuration = 1;

    /// A timed routine for the owner to start: each frame, while under a second has passed, the main
    /// camera moves to the linear mix of `from` and `to` at t = elapsed / 1 s and turns from where it
    /// looks toward `lookAt` by the same t (normalised mix of rotations, world up as up). It stops
    /// short of t = 1; a flight started while another runs does not stop it.
    static Routine Fly(Vec3 from, Vec3 to, Vec3 lookAt);
    /// The normalised linear mix of two rotations at t (the shorter way round).
    static Quat Nlerp(const Quat& a, const Quat& b, float t);
};

} // namespace ih
