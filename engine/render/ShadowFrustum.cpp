#include "engine/render/ShadowFrustum.h"

#include <algorithm>
#include <cmath>

namespace ih {

void ShadowFrustum::Fit(const Vec3& eye, const Vec3& viewForward, const Vec3& lightDirection, float extent,
                        float depth, int mapSize, float groundHeight) {
    halfExtent = std::max(extent, 0.1f);
    halfDepth = std::max(depth, 0.1f);
    texel = 2 * halfExtent / float(std::max(mapSize, 1));
    forward = Math::Normalized(lightDirection);
    const Vec3 reference = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    right = glm::normalize(glm::cross(reference, forward));
    up = glm::cross(forward, right);

    // The ground point in the middle of the view; a view that looks level or up (or very far
    // down the ground) gets the point a box's width ahead instead.
    Vec3 focus = eye + viewForward * halfExtent;
    if (viewForward.y < -0.02f) {
        float t = (eye.y - groundHeight) / -viewForward.y;
        if (t > 0 && t < 3 * halfExtent) focus = eye + viewForward * t;
    }
    centre = ToLight(focus);
    // Whole texels only: a box that slides by fractions of a texel would resample every edge.
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;

    Mat4 m(0.f); // glm: m[column][row]
    for (int i = 0; i < 3; ++i) {
        m[i][0] = right[i] / halfExtent;
        m[i][1] = up[i] / halfExtent;
        m[i][2] = forward[i] / halfDepth;
    }
    m[3][0] = -centre.x / halfExtent;
    m[3][1] = -centre.y / halfExtent;
    m[3][2] = -centre.z / halfDepth;
    m[3][3] = 1;
    viewProjection = m;
}

bool ShadowFrustum::SphereInside(const Vec3& c, float r) const {
    Vec3 l = ToLight(c) - centre;
    return std::abs(l.x) <= halfExtent + r && std::abs(l.y) <= halfExtent + r && std::abs(l.z) <= halfDepth + r;
}

} // namespace ih
