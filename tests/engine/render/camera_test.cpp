#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::CreateEmptyScene("test");
        Screen::SetSize(1280, 720);
    }
    void TearDown() override { EngineLoop::Shutdown(); }
    Camera* MakeCamera(const Vec3& pos, const Vec3& euler, float fov = 60) {
        GameObject* go = GameObject::Create("cam");
        go->transform()->SetPosition(pos);
        go->transform()->SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->fieldOfView = fov;
        return c;
    }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, TheWorldShowsTheRightWayRound) {
    // Looking along +z from the origin: +x is right of centre, +y above it, and distance is z.
    Camera* cam = MakeCamera(Vec3(0), Vec3(0));
    struct Case {
        Vec3 world;
        bool right, above;
    } cases[] = {{{2, 0, 10}, true, false},
                 {{-2, 0, 10}, false, false},
                 {{0, 2, 10}, false, true},
                 {{0, -2, 10}, false, false}};
    for (const Case& c : cases) {
        Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_EQ(s.x > 640.5f, c.right) << s.x;
        EXPECT_EQ(s.y > 360.5f, c.above) << s.y;
        EXPECT_NEAR(s.z, 10, 1e-4f);
    }
    ExpectNear(cam->WorldToScreenPoint(Vec3(0, 0, 5)), Vec3(640, 360, 5), 1e-3f);
    // Turned to face +x (90 degrees about y, clockwise from above), what lies at -z is on the right.
    cam->transform()->SetEulerAngles(Vec3(0, 90, 0));
    EXPECT_GT(cam->WorldToScreenPoint(Vec3(10, 0, -2)).x, 640.5f);
    // The field of view spans the screen's height: a point at the top edge's angle is at the top.
    cam->transform()->SetEulerAngles(Vec3(0));
    float t = std::tan(30 * Math::kDeg2Rad);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(0, 10 * t, 10)).y, 720, 1e-2f);
    EXPECT_NEAR(cam->WorldToScreenPoint(Vec3(10 * t * 1280.f / 720.f, 0, 10)).x, 1280, 1e-2f);
}

TEST_F(CameraTest, ScreenPointRaysAndWorldToScreenAgree) {
    struct Pose {
        Vec3 position, euler;
        float fov;
    } poses[] = {{{0, 0, 0}, {0, 0, 0}, 60},
                 {{3, 5, -12}, {20, -35, 0}, 45},
                 {{-4, 2, 7}, {-10, 160, 15}, 90},
                 {{0, 30, 0}, {89, 0, 0}, 30}};
    const Vec2 points[] = {{640, 360}, {0, 0}, {1279, 719}, {100, 600}, {1200, 50}};
    for (const Pose& pose : poses) {
        Camera* cam = MakeCamera(pose.position, pose.euler, pose.fov);
        for (Vec2 p : points) {
            SCOPED_TRACE(testing::Message() << "fov " << pose.fov << " point " << p.x << "," << p.y);
            Ray r = cam->ScreenPointToRay(p);
            EXPECT_NEAR(glm::length(r.direction), 1, 1e-5f);
            // The ray starts on the near plane and every point along it maps back to the pixel.
            EXPECT_NEAR(Math::Dot(r.origin - pose.position, cam->transform()->forward()), cam->nearClipPlane,
                        1e-4f);
            for (float d : {1.f, 17.f, 250.f}) {
                Vec3 s = cam->WorldToScreenPoint(r.GetPoint(d));
                EXPECT_NEAR(s.x, p.x, 2e-2f);
                EXPECT_NEAR(s.y, p.y, 2e-2f);
                EXPECT_GT(s.z, 0);
            }
            // ScreenToWorldPoint is the inverse of WorldToScreenPoint.
            Vec3 w = cam->ScreenToWorldPoint(Vec3(p, 42));
            ExpectNear(cam->WorldToScreenPoint(w), Vec3(p, 42), 2e-2f);
        }
        GameObject::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ProjectionMatchesTheScreenMapping) {
    Camera* cam = MakeCamera(Vec3(1, 2, 3), Vec3(15, 30, 0));
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200;
    for (Vec3 w : {Vec3(0, 0, 20), Vec3(5, -3, 40), Vec3(-8, 6, 90)}) {
        Vec4 clip = cam->viewProjectionMatrix() * Vec4(w, 1);
        Vec3 ndc = Vec3(clip) / clip.w;
        Vec3 s = cam->WorldToScreenPoint(w);
        EXPECT_NEAR((ndc.x + 1) * 640, s.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 360, s.y, 1e-2f);
        EXPECT_GT(ndc.z, -1);
        EXPECT_LT(ndc.z, 1);
    }
    // Depth runs -1 at the near plane to +1 at the far plane along the view direction.
    Vec3 f = cam->transform()->forward();
    auto depth = [&](float d) {
        Vec4 c = cam->viewProjectionMatrix() * Vec4(Vec3(1, 2, 3) + f * d, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depth(0.5f), -1, 1e-4f);
    EXPECT_NEAR(depth(200), 1, 1e-3f);
    EXPECT_LT(depth(10), depth(11));
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera(Vec3(0), Vec3(0));
    Camera* b = MakeCamera(Vec3(0), Vec3(0));
    EXPECT_EQ(Camera::main(), a);
    b->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenSizeChangesTheAspect) {
    Camera* cam = MakeCamera(Vec3(0), Vec3(0));
    Screen::SetSize(2048, 1536); // a 4:3 tablet fills the whole screen
    EXPECT_NEAR(cam->aspect(), 2048.f / 1536.f, 1e-6f);
    Vec3 s = cam->WorldToScreenPoint(Vec3(1, 1, 10));
    Ray r = cam->ScreenPointToRay(Vec2(s));
    Vec3 back = cam->WorldToScreenPoint(r.GetPoint(10));
    EXPECT_NEAR(back.x, s.x, 1e-2f);
    EXPECT_NEAR(back.y, s.y, 1e-2f);
}

// A phone held upright shows the landscape view in a 16:9 band across the middle (720 x 405 at
// y 437 on a 720 x 1280 screen): a touch inside the band must see exactly what a 720 x 405 screen
// shows at the same spot, and the edges of the view lie on the band's edges.
TEST_F(CameraTest, PortraitScreensLetterBoxTheView) {
    Camera* cam = MakeCamera(Vec3(1, 4, -3), Vec3(20, 10, 0), 50);
    Screen::SetSize(720, 405);
    struct Probe {
        Vec2 inBand; // fraction of the band
        Ray ray;
    } probes[] = {{{0.5f, 0.5f}, {}}, {{0.05f, 0.1f}, {}}, {{0.9f, 0.95f}, {}}, {{0.3f, 0.7f}, {}}};
    for (Probe& p : probes)
        p.ray = cam->ScreenPointToRay(p.inBand * Vec2(720, 405));
    const float landscapeAspect = cam->aspect();

    Screen::SetSize(720, 1280);
    const ScreenRect band = cam->pixelRect();
    EXPECT_EQ(band.x, 0);
    EXPECT_EQ(band.y, 437);
    EXPECT_EQ(band.width, 720);
    EXPECT_EQ(band.height, 405);
    EXPECT_NEAR(cam->aspect(), landscapeAspect, 1e-6f);
    for (const Probe& p : probes) {
        const Vec2 touch = Vec2(band.x, band.y) + p.inBand * Vec2(band.width, band.height);
        const Ray r = cam->ScreenPointToRay(touch);
        ExpectNear(r.origin, p.ray.origin, 1e-4f);
        ExpectNear(r.direction, p.ray.direction, 1e-4f);
        // What the ray meets is drawn under the touch.
        const Vec3 s = cam->WorldToScreenPoint(r.GetPoint(25));
        EXPECT_NEAR(s.x, touch.x, 1e-2f);
        EXPECT_NEAR(s.y, touch.y, 1e-2f);
        // The point 25 m deep under the touch lies on the same ray.
        const Vec3 w = cam->ScreenToWorldPoint(Vec3(touch, 25));
        ExpectNear(cam->WorldToScreenPoint(w), Vec3(touch, 25), 2e-2f);
        EXPECT_LT(glm::length(glm::cross(w - r.origin, r.direction)), 1e-2f);
    }
    // The frustum's corners land on the band's corners, not the screen's.
    const Vec3 topRight = cam->ScreenToWorldPoint(Vec3(720, 437 + 405, 10));
    const Vec3 v = cam->WorldToViewportPoint(topRight);
    EXPECT_NEAR(v.x, 1, 1e-4f);
    EXPECT_NEAR(v.y, 1, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint(topRight).y, 842, 1e-2f);
}

} // namespace
} // namespace ih
