#pragma once
#include "engine/math/MathUtil.h"

namespace ih {

/// The box the sun's shadow map covers: an orthographic view along the light, centred on the
/// ground in the middle of the camera's view and moved only in whole shadow-map texels, so that
/// shadow edges stay put while the camera drives along instead of crawling.
struct ShadowFrustum {
    /// World to the light's clip space (x, y, z in -1..1 inside the box).
    Mat4 viewProjection{1};
    /// Light-space axes: right, up, and the direction the light travels.
    Vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    /// Light-space centre of the box (x, y snapped to texels) and its half sizes, metres.
    Vec3 centre{0};
    float halfExtent = 60, halfDepth = 150;
    /// Size of one shadow-map texel on the ground, metres.
    float texel = 0.05f;

    /// Fits the box to a camera at `eye` looking along `viewForward` (unit) for a light
    /// travelling along `lightDirection` (unit): `halfExtent` metres to each side of the point
    /// the view looks at on the ground plane y = `groundHeight` (or of a point ahead when it looks
    /// above the horizon), `halfDepth` metres along the light both ways, `mapSize` texels across.
    void Fit(const Vec3& eye, const Vec3& viewForward, const Vec3& lightDirection, float halfExtent,
             float halfDepth, int mapSize, float groundHeight = 0);
    /// Whether a sphere reaches into the box (whether it can cast into the map).
    bool SphereInside(const Vec3& center, float radius) const;
    /// Light-space coordinates of a world point.
    Vec3 ToLight(const Vec3& world) const { return {Math::Dot(right, world), Math::Dot(up, world), Math::Dot(forward, world)}; }
};

} // namespace ih
