#include "engine/render/RenderView.h"

namespace ih {

void RenderView::ExtractPlanes() {
    // Rows of the clip matrix combine into the six planes (Gribb and Hartmann).
    const Mat4& m = viewProjection;
    Vec4 row[4];
    for (int r = 0; r < 4; ++r)
        row[r] = Vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
              row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (Vec4& p : planes)
        p /= glm::length(Vec3(p));
}

bool RenderView::SphereVisible(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

} // namespace ih
