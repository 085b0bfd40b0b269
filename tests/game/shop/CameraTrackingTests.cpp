#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/menu/CameraTracking.h"

#include <gtest/gtest.h>

namespace ih::test {
namespace {

class Flyer final : public Component {
    IH_COMPONENT(Flyer)
};

class CameraTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::CreateEmptyScene("test");
        GameObject* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->AddComponent<Camera>();
        camera = go->transform();
        host = GameObject::Create("Host")->AddComponent<Flyer>();
    }
    void TearDown() override { EngineLoop::Shutdown(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) EngineLoop::RunFrame(1.0 / 30.0);
    }
    Transform* camera = nullptr;
    Flyer* host = nullptr;
};

TEST_F(CameraTrackingTest, FliesForOneSecondAndStopsJustShortOfTheEnd) {
    const Vec3 from(0, 5, -10), to(3, 2, 0), lookAt(3, 0, 4);
    // Started as a button press starts it, inside a frame: the first step is applied at once, at t = 0.
    Frames(1);
    host->StartCoroutine(CameraTracking::Fly(from, to, lookAt));
    EXPECT_NEAR(glm::distance(camera->position(), from), 0, 1e-4f);
    Frames(15);
    EXPECT_NEAR(glm::distance(camera->position(), Math::Lerp(from, to, 0.5f)), 0, 1e-3f);
    Frames(20);
    // The last step was t = 29/30: the flight never lands exactly on `to`.
    const Vec3 last = Math::Lerp(from, to, 29.0f / 30.0f);
    EXPECT_NEAR(glm::distance(camera->position(), last), 0, 1e-3f);
    EXPECT_GT(glm::distance(camera->position(), to), 1e-3f);
    // It ends looking nearly at the target.
    const Vec3 forward = camera->rotation() * Math::kForward;
    EXPECT_GT(glm::dot(forward, glm::normalize(lookAt - last)), 0.99f);
    // Nothing moves it afterwards.
    camera->SetPosition(Vec3(9, 9, 9));
    Frames(3);
    EXPECT_EQ(camera->position(), Vec3(9, 9, 9));
}

TEST(CameraTrackingNlerp, TakesTheShorterWayAndStaysUnit) {
    const Quat a = Math::Euler(0, 10, 0), b = -Math::Euler(0, 50, 0);
    const Quat mid = CameraTracking::Nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1, 1e-5f);
    EXPECT_NEAR(Math::Angle(mid, Math::Euler(0, 30, 0)), 0, 0.5f);
}

} // namespace
} // namespace ih::test
