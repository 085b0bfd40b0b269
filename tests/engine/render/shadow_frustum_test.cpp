#include "engine/render/ShadowFrustum.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ih {
namespace {

const Vec3 kSun = glm::normalize(Vec3(0.45f, -0.75f, 0.5f));
const Vec3 kDown = glm::normalize(Vec3(0.5f, -0.8f, 0.35f));

// Light-space position of a world point in texels of the map.
Vec2 Texels(const ShadowFrustum& f, const Vec3& world, int size) {
    Vec4 clip = f.viewProjection * Vec4(world, 1);
    return (Vec2(clip) * 0.5f + 0.5f) * float(size);
}

TEST(ShadowFrustumTest, CoversTheGroundTheViewLooksAtAndMapsItsBoxToClipSpace) {
    ShadowFrustum f;
    f.Fit(Vec3(-20, 50, 100), kDown, kSun, 60, 150, 2048);
    // The ground point in the middle of the view lands in the middle of the map.
    const Vec3 focus = Vec3(-20, 50, 100) + kDown * (50 / -kDown.y);
    Vec4 c = f.viewProjection * Vec4(focus, 1);
    EXPECT_NEAR(c.x, 0, 2 * f.texel / 60);
    EXPECT_NEAR(c.y, 0, 2 * f.texel / 60);
    EXPECT_NEAR(c.z, 0, 1e-3f);
    // 60 m to the side along the light's right axis is the map's edge.
    EXPECT_NEAR((f.viewProjection * Vec4(focus + f.right * 60.f, 1)).x, 1, 2 * f.texel / 60);
    EXPECT_FLOAT_EQ(f.texel, 120.f / 2048.f);
    EXPECT_TRUE(f.SphereInside(focus + f.right * 61.f, 2));
    EXPECT_FALSE(f.SphereInside(focus + f.right * 63.f, 2));
    EXPECT_FALSE(f.SphereInside(focus - f.forward * 160.f, 5));
}

// Driving along: the box moves with the camera in whole texels, so a point of the world keeps
// the same place within its texel and shadow edges do not shimmer.
TEST(ShadowFrustumTest, FollowsTheCameraInWholeTexels) {
    const Vec3 post(3, 1, 140);
    ShadowFrustum first;
    first.Fit(Vec3(-20, 50, 100), kDown, kSun, 60, 150, 2048);
    const Vec2 start = Texels(first, post, 2048);
    bool moved = false;
    for (float dz = 0.013f; dz < 6; dz += 0.37f) {
        ShadowFrustum f;
        f.Fit(Vec3(-20, 50, 100 + dz), kDown, kSun, 60, 150, 2048);
        const Vec2 at = Texels(f, post, 2048);
        const Vec2 shift = at - start;
        EXPECT_NEAR(shift.x, std::round(shift.x), 2e-2f) << dz;
        EXPECT_NEAR(shift.y, std::round(shift.y), 2e-2f) << dz;
        moved = moved || glm::length(shift) > 1;
    }
    EXPECT_TRUE(moved);
}

TEST(ShadowFrustumTest, AViewAboveTheHorizonOrAStraightDownSunStillGetsABox) {
    ShadowFrustum f;
    f.Fit(Vec3(0, 2, 0), Vec3(0, 0.2f, 0.98f), Vec3(0, -1, 0), 50, 100, 1024);
    EXPECT_TRUE(std::isfinite(f.viewProjection[0][0]) && std::isfinite(f.viewProjection[3][2]));
    EXPECT_TRUE(f.SphereInside(Vec3(0, 0, 40), 1));
    EXPECT_FALSE(f.SphereInside(Vec3(0, 0, -80), 1));
}

} // namespace
} // namespace ih
