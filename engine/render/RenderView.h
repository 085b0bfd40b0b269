#pragma once
#include "engine/core/Layers.h"
#include "engine/math/MathUtil.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShadowFrustum.h"

#include <array>
#include <cstdint>

namespace ih {

/// What one camera's pass needs to know, gathered once per camera per frame.
struct RenderView {
    Mat4 viewProjection{1};
    Vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    LayerMask cullingMask{LayerMask::kEverything};
    RenderEnvironment environment;
    /// Direction the light travels and its colour times intensity.
    Vec3 lightDirection{0, -1, 0};
    Vec3 lightColor{1};
    /// Whether the sun's shadow map is drawn and read this pass, the box it covers, world to
    /// shadow-map texture space (x, y, depth in 0..1) and the map's GL texture.
    bool shadows = false;
    ShadowFrustum shadow;
    Mat4 shadowMatrix{1};
    uint32_t shadowTexture = 0;
    int shadowMapSize = 0;
    /// Frustum planes (xyz normal pointing inwards, w offset): a point p is inside when
    /// dot(xyz, p) + w >= 0 for all six.
    std::array<Vec4, 6> planes{};

    /// Fills `planes` from `viewProjection`.
    void ExtractPlanes();
    /// Whether a sphere touches the frustum.
    bool SphereVisible(const Vec3& centre, float radius) const;
};

/// Counts of the last rendered frame.
struct RenderStats {
    /// Every draw call of the frame, the shadow pass's included.
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    /// Triangles submitted, shadow pass included.
    int64_t triangles = 0;
    /// Bytes sent to the GPU this frame (instance data, textures).
    int64_t uploadedBytes = 0;
    int meshInstances = 0;
    int particles = 0;
    int overlayQuads = 0;
};

} // namespace ih
