// Touch as a phone delivers it: SDL finger events, normalised to the window, go through the
// platform layer's translation into Input, and in the chase they steer the truck and pick targets.
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/FindObjects.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/SdlTouch.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/framework/TargetData.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace ih {
namespace {

SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    return e;
}

// The translation alone, fed real SDL_Event values; Input applies them as the loop's input phase
// would.
class SdlTouchTranslation : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    void Send(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        EXPECT_TRUE(touch_.Handle(Finger(type, touch, finger, x, y), 1000, 500));
    }
    static const Touch& T(int i) { return Input::GetTouch(i); }

    SdlTouch touch_;
};

TEST_F(SdlTouchTranslation, NormalisedPositionsBecomePixelsFromTheBottomLeft) {
    const struct {
        float x, y;
        Vec2 pixels;
    } cases[] = {
        {0, 0, {0, 500}},       {1, 1, {1000, 0}},      {0.25f, 0.75f, {250, 125}},
        {-0.2f, 1.4f, {0, 0}},  {1.5f, -3, {1000, 500}}, // dragged past the edges
        {NAN, NAN, {0, 500}},
    };
    for (const auto& c : cases) {
        Input::Reset();
        Send(SDL_FINGERDOWN, 1, 7, c.x, c.y);
        Input::Update();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(T(0).position, c.pixels) << c.x << "," << c.y;
        EXPECT_EQ(T(0).phase, TouchPhase::Began);
        Send(SDL_FINGERUP, 1, 7, c.x, c.y);
    }
}

TEST_F(SdlTouchTranslation, SeveralFingersAndDevicesAreTheirOwnTouches) {
    Send(SDL_FINGERDOWN, 1, 0, 0.1f, 0.5f);
    Send(SDL_FINGERDOWN, 1, 1, 0.9f, 0.5f);
    Send(SDL_FINGERDOWN, 2, 0, 0.5f, 0.5f); // same finger number on another device
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(touch_.heldCount(), 3);
    Send(SDL_FINGERMOTION, 1, 1, 0.8f, 0.4f);
    Input::Update();
    EXPECT_EQ(T(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(T(1).phase, TouchPhase::Moved);
    EXPECT_EQ(T(1).deltaPosition, Vec2(-100, 50));
    EXPECT_EQ(T(2).position, Vec2(500, 250));
    Send(SDL_FINGERUP, 1, 0, 0.2f, 0.5f);
    Input::Update();
    EXPECT_EQ(T(0).phase, TouchPhase::Ended);
    EXPECT_EQ(T(0).position, Vec2(200, 250));
    EXPECT_EQ(T(1).phase, TouchPhase::Stationary);
    EXPECT_EQ(touch_.heldCount(), 2);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlTouchTranslation, TakenAwayFingersEndCanceledAndTheirLateEventsAreDropped) {
    Send(SDL_FINGERDOWN, 1, 3, 0.5f, 0.5f);
    Send(SDL_FINGERDOWN, 1, 4, 0.6f, 0.5f);
    Input::Update();
    touch_.CancelAll();
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(T(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(T(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(touch_.heldCount(), 0);
    // The lift and motion SDL sends after coming back belong to nothing held any more.
    Send(SDL_FINGERMOTION, 1, 3, 0.1f, 0.1f);
    Send(SDL_FINGERUP, 1, 3, 0.1f, 0.1f);
    Input::Update();
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlTouchTranslation, AFingerDownAgainWithoutItsLiftCancelsTheOldTouch) {
    Send(SDL_FINGERDOWN, 1, 3, 0.5f, 0.5f);
    Input::Update();
    Send(SDL_FINGERDOWN, 1, 3, 0.1f, 0.5f);
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(T(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(T(1).phase, TouchPhase::Began);
    EXPECT_EQ(T(1).position, Vec2(100, 250));
    EXPECT_EQ(touch_.heldCount(), 1);
}

TEST_F(SdlTouchTranslation, OtherEventsAndFingersBeyondTheLimitAreLeftAlone) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(touch_.Handle(key, 1000, 500));
    for (int i = 0; i < Input::kMaxTouches + 3; ++i)
        Send(SDL_FINGERDOWN, 1, i, 0.5f, 0.5f);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_EQ(touch_.heldCount(), Input::kMaxTouches);
    // A lift of an ignored finger changes nothing; a held one's lift frees room for the next.
    Send(SDL_FINGERUP, 1, Input::kMaxTouches + 1, 0.5f, 0.5f);
    Send(SDL_FINGERUP, 1, 0, 0.5f, 0.5f);
    Input::Update();
    Input::Update();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches - 1);
    Send(SDL_FINGERDOWN, 1, 99, 0.5f, 0.5f);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
}

namespace fs = std::filesystem;

// The chase in a real window, played with SDL finger events pushed into SDL's queue: the platform's
// event pump takes them from there, exactly as it takes a phone's.
class SdlTouchChase : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return;
        s_platform = std::make_unique<SdlPlatform>();
        std::string error;
        if (!s_platform->Open(error)) {
            s_skip = "no display: " + error;
            s_platform.reset();
        }
    }
    static void TearDownTestSuite() {
        if (s_platform) s_platform->Close();
        s_platform.reset();
    }
    void SetUp() override {
        if (!s_platform) GTEST_SKIP() << (s_skip.empty() ? "no display" : s_skip);
        dir = fs::temp_directory_path() / ("ih-touch-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
        AssetDatabase::SetRoot("assets");
        LayerMask::LoadNames("assets/project.json");
        Debug::SetEchoToStderr(false);
        Debug::ClearCapture();
        Input::Reset();
        PlayerStaticRunTimeData::Clear();
        PlayerSessionHandler::taskWindowConfirmed = false;
        GoogleAdmobHandler::isPlaying = false;
    }
    void TearDown() override {
        EngineLoop::Shutdown();
        Input::Reset();
        PlayerStaticRunTimeData::Clear();
        Debug::SetEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
    }
    // Pushes a finger event at screen pixel p (bottom-left origin) the way SDL reports it:
    // normalised to the window, from the top-left.
    static void Push(Uint32 type, SDL_FingerID finger, const Vec2& p) {
        SDL_Event e = Finger(type, 77, finger, p.x / float(Screen::width()), 1 - p.y / float(Screen::height()));
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    bool StartChase() {
        if (!SceneManager::LoadSceneNow("GeneralGameState")) return false;
        Frames(2);
        GeneralGameUIHolder* ui = GeneralGameUIHolder::Instance();
        TaskWindow* w = ui ? ui->windows.taskWindow.Get() : nullptr;
        if (!w || !w->okButton) return false;
        Frames(int(TaskWindow::kOkDelaySeconds * 30) + 2);
        if (!w->okButton->gameObject()->activeInHierarchy()) return false;
        w->okButton->Press();
        Frames(1);
        return PlayerSessionHandler::Live() && PlayerSessionHandler::Live()->sessionRunning();
    }
    // A point of the move area whose ground lies at least `apart` metres sideways from x.
    static bool GroundPointAwayFrom(InputHandler* input, float x, float apart, Vec2& out, float& groundX) {
        const UiRect r = input->controls.moveArea->screenRect();
        Camera* cam = PlayerHandler::Camera.Get();
        for (int i = 1; i < 20; ++i) {
            const Vec2 p(r.x + r.width * float(i) / 20.f, r.y + r.height * 0.3f);
            RaycastHit hit;
            const Ray ray = cam->ScreenPointToRay(p);
            if (Physics::Raycast(ray.origin, ray.direction, hit, InputHandler::kRayLength, input->groundMask.value) &&
                std::abs(hit.point.x - x) >= apart) {
                out = p;
                groundX = hit.point.x;
                return true;
            }
        }
        return false;
    }

    fs::path dir;
    static inline std::unique_ptr<SdlPlatform> s_platform;
    static inline std::string s_skip;
};

TEST_F(SdlTouchChase, FingersSteerTheTruckAndPickATarget) {
    ASSERT_TRUE(StartChase());
    InputHandler* input = FindObjectOfType<InputHandler>();
    EnemyHandler* enemies = FindObjectOfType<EnemyHandler>();
    Player* player = PlayerHandler::PlayerInstance.Get();
    ASSERT_TRUE(input && enemies && player && PlayerHandler::Camera.Get());
    ASSERT_TRUE(input->controls.moveArea && input->controls.fireArea);

    // One finger down on the ground beside the truck and held: the seek point follows it.
    Vec2 steer;
    float groundX = 0;
    ASSERT_TRUE(GroundPointAwayFrom(input, input->seekPointPosition.x, 3, steer, groundX));
    Push(SDL_FINGERDOWN, 0, steer);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_NEAR(input->seekPointPosition.x, groundX, 1.5f);
    const float steeredTo = input->seekPointPosition.x;

    // An enemy put ahead of the truck, in the fire area, and a second finger on it while the
    // first one still holds the steering.
    enemies->SpawnRandomEnemy();
    Frames(1);
    ASSERT_FALSE(enemies->CurrentSessionEnemies().empty());
    Enemy* enemy = enemies->CurrentSessionEnemies().back().Get();
    ASSERT_TRUE(enemy);
    Rigidbody* body = enemy->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    const Vec3 ahead = player->transform()->position() + Vec3(0, 1, 30);
    enemy->transform()->SetPosition(ahead);
    body->SetVelocity(Vec3(0));
    Frames(1);
    const Vec3 s = PlayerHandler::Camera->WorldToScreenPoint(body->transform()->position());
    ASSERT_GT(s.z, 0);
    ASSERT_TRUE(input->controls.fireArea->ContainsScreenPoint(Vec2(s.x, s.y))) << s.x << "," << s.y;
    Push(SDL_FINGERDOWN, 1, Vec2(s.x, s.y));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 2);
    ASSERT_TRUE(player->FirstTrackingGroupsTarget);
    EXPECT_EQ(player->FirstTrackingGroupsTarget->target_rigidbody.Get(), body);
    EXPECT_NEAR(input->seekPointPosition.x, steeredTo, 1.5f); // the first finger still steers

    // Dragging the steering finger across moves the seek point with it; both lift.
    Vec2 other;
    float otherX = 0;
    ASSERT_TRUE(GroundPointAwayFrom(input, steeredTo, 3, other, otherX));
    Push(SDL_FINGERMOTION, 0, other);
    Frames(1);
    EXPECT_NEAR(input->seekPointPosition.x, otherX, 1.5f);
    Push(SDL_FINGERUP, 0, other);
    Push(SDL_FINGERUP, 1, Vec2(s.x, s.y));
    Frames(2);
    EXPECT_EQ(Input::touchCount(), 0);

    // The truck drives towards where it was steered.
    const float x0 = player->transform()->position().x;
    Frames(60);
    EXPECT_LT(std::abs(player->transform()->position().x - otherX), std::abs(x0 - otherX) - 0.5f);
    for (const LogEntry& line : Debug::captured())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

} // namespace
} // namespace ih
