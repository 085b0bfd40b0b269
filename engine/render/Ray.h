#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// A half-line in world space.
struct Ray {
    Vec3 origin{0};
    /// Unit length.
    Vec3 direction{0, 0, 1};
    /// The point `distance` metres along the ray.
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace ih
