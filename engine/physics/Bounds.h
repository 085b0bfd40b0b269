#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// An axis-aligned box in world space: `Bounds{center, extents}`.
struct Bounds {
    /// Centre, metres.
    Vec3 center{0};
    /// Half the size along each axis, metres (>= 0).
    Vec3 extents{0};

    Vec3 size() const { return extents * 2.f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

} // namespace ih
