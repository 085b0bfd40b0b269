// What the player sees and steers in the real chase: the framing of both camera modes and the move
// band along the bottom of the screen.
#include "ChaseFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/RaycastWheel.h"

#include <algorithm>
#include <cstdio>

namespace ih::test {
namespace {

// The road the trucks drive on: the path grid's width, centred on x = 0.
constexpr float kRoadHalfWidth = 10;

struct ScreenBox {
    Vec2 min{1e9f}, max{-1e9f};
    float height() const { return max.y - min.y; }
    Vec2 centre() const { return (min + max) * 0.5f; }
};

/// The chase on a 1280x720 screen with touches read as on a phone.
class ChaseView : public ChaseFixture {
protected:
    void SetUp() override {
        ChaseFixture::SetUp();
        Screen::SetSize(1280, 720);
        EngineLoop::AddSystem(&m_input);
    }
    void TearDown() override {
        EngineLoop::RemoveSystem(&m_input);
        ChaseFixture::TearDown();
    }

    static Camera* camera() { return PlayerHandler::Camera.Get(); }
    InputHandler* input() const { return GameObject::Find("InputHandler")->GetComponent<InputHandler>(); }
    /// Top of the move band in viewport units.
    float BandTop() const {
        const UiRect r = input()->controls.moveArea->screenRect();
        return (r.y + r.height) / float(Screen::height());
    }

    /// The truck's meshes (not the ring round it) in viewport units of the chase camera.
    ScreenBox TruckOnScreen() const {
        ScreenBox box;
        std::vector<MeshRenderer*> meshes;
        controller()->gameObject()->GetComponentsInChildren<MeshRenderer>(meshes);
        for (MeshRenderer* m : meshes) {
            Transform* parent = m->transform()->parent();
            if (parent && parent->gameObject()->name() == "PlayerRing") continue;
            const Mat4& w = m->transform()->localToWorldMatrix();
            for (int i = 0; i < 8; ++i) {
                const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
                const Vec3 v = camera()->WorldToViewportPoint(Vec3(w * Vec4(corner, 1)));
                box.min = glm::min(box.min, Vec2(v));
                box.max = glm::max(box.max, Vec2(v));
            }
        }
        return box;
    }

    /// How far ahead of the truck (m) the middle of the road stays in the picture.
    float RoadAhead() const {
        const float z = controller()->transform()->position().z;
        float seen = 0;
        for (float d = 0; d <= 600; d += 1) {
            const Vec3 v = camera()->WorldToViewportPoint(Vec3(0, 0, z + d));
            if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) break;
            seen = d;
        }
        return seen;
    }

    /// The widest any wheel of the player's truck has strayed from the road's middle (m).
    float WidestWheel() const {
        float widest = 0;
        std::vector<RaycastWheel*> wheels;
        controller()->gameObject()->GetComponentsInChildren<RaycastWheel>(wheels);
        for (RaycastWheel* w : wheels)
            widest = std::max(widest, std::abs(w->transform()->position().x));
        return widest;
    }

private:
    InputSystem m_input;
};

// The camera's place is fixed by the game's rules; its authored rotation and field of view frame
// the truck above the move band, near the middle, big enough to read, with 150 m of road ahead,
// and keep enemies driving beside it out of the band (a touch there would steer, not aim).
TEST_F(ChaseView, BothCameraModesFrameTheTruckAboveTheBandAndTheRoadAhead) {
    ASSERT_TRUE(StartChase());
    const float band = BandTop();
    const struct {
        bool staticMode;
        float minHeight; // of the truck, share of the screen's height
    } modes[] = {{false, 0.09f}, {true, 0.075f}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.staticMode ? "static" : "following");
        PlayerHandler::staticCamera = m.staticMode;
        Frames(240); // the camera settles at the chase's speed
        const ScreenBox truck = TruckOnScreen();
        std::printf("%s camera: truck %.3f of the screen high, centre (%.2f, %.2f), road %.0f m ahead, band top %.2f\n",
                    m.staticMode ? "static" : "following", truck.height(), truck.centre().x, truck.centre().y,
                    RoadAhead(), band);
        EXPECT_GT(truck.height(), m.minHeight);
        EXPECT_GT(truck.min.y, band);
        EXPECT_LT(truck.centre().y, 0.45f);
        EXPECT_NEAR(truck.centre().x, 0.5f, 0.15f);
        EXPECT_GE(RoadAhead(), 150);
        const Vec3 p = controller()->transform()->position();
        for (float side : {-6.f, 6.f}) {
            const Vec3 v = camera()->WorldToViewportPoint(p + Vec3(side, 1.5f, 0));
            EXPECT_GT(v.y, band) << "an enemy beside the truck at " << side << " m";
            EXPECT_GT(v.x, 0);
            EXPECT_LT(v.x, 1);
        }
    }
}

// One finger dragged the whole width of the band, either way, slowly or in a flick, then held at
// the screen's edge: the ground under the band beside the road is no ground for steering, so the
// seek point stops at the road's edge and the truck drives along it instead of leaving the road.
TEST_F(ChaseView, ADragAlongTheWholeMoveBandKeepsTheTruckOnTheRoad) {
    const struct {
        const char* what;
        int frames; // for the drag across the screen
        float row;  // height in the band, share of the band
    } drags[] = {
        {"slow, mid-band", 90, 0.5f},
        {"flick, mid-band", 6, 0.5f},
        {"slow, along the bottom", 90, 0.1f},
        {"slow, along the top", 90, 0.9f},
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(d.what);
        ASSERT_TRUE(StartChase());
        const float y = BandTop() * float(Screen::height()) * d.row;
        const float right = float(Screen::width()) - 2;
        float widest = 0, lowest = 1e9f, seekWidest = 0;
        for (const auto& [from, to] : {std::pair{2.f, right}, std::pair{right, 2.f}}) {
            Input::PostPointerDown(7, Vec2(from, y));
            for (int f = 1; f <= d.frames; ++f) {
                Frames(1);
                Input::PostPointerMove(7, Vec2(from + (to - from) * float(f) / float(d.frames), y));
                widest = std::max(widest, WidestWheel());
                seekWidest = std::max(seekWidest, std::abs(input()->seekPointPosition.x));
            }
            // Held at the edge long enough for the truck to get wherever the seek point leads.
            for (int f = 0; f < 150; ++f) {
                Frames(1);
                widest = std::max(widest, WidestWheel());
                lowest = std::min(lowest, controller()->transform()->position().y);
            }
            Input::PostPointerUp(7, Vec2(to, y));
            Frames(1);
            const float x = controller()->transform()->position().x;
            // A slow drag steered the truck over to the side the finger went (a flick may skip
            // the road's width between two frames and leave the seek point anywhere on it).
            if (d.frames >= 30) {
                EXPECT_GT(to > from ? x : -x, 5) << "the truck ended at x " << x;
                EXPECT_NEAR(x, input()->seekPointPosition.x, 1.5f);
            }
        }
        EXPECT_LE(seekWidest, kRoadHalfWidth - 1);
        EXPECT_LE(widest, kRoadHalfWidth) << "a wheel left the road";
        EXPECT_GT(lowest, 0) << "the truck fell off the road bed";
    }
}

} // namespace
} // namespace ih::test
