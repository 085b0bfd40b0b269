#include "engine/core/Application.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Settings.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/ApplicationEvents.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/PacedFrameClock.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <string>

namespace ih {
namespace {

TEST(ApplicationEventsTest, PauseAndResumeFireOncePerChange) {
    ApplicationEvents::Reset();
    Input::Reset();
    std::string log;
    uint64_t a = ApplicationEvents::paused().Add([&] { log += "P"; });
    uint64_t b = ApplicationEvents::resumed().Add([&] { log += "R"; });
    struct Step {
        bool pause, background;
        const char* after;
    } steps[] = {
        {true, false, "P"},    // focus lost
        {true, false, "P"},    // again: nothing new
        {true, true, "P"},     // and sent to the background
        {false, false, "P"},   // focus back, but still in the background
        {false, true, "PR"},   // back in front (which brings focus with it)
        {false, false, "PR"},  // a late focus event changes nothing
        {true, true, "PRP"},   // straight to the background
        {false, true, "PRPR"}, // and back
    };
    for (const Step& s : steps) {
        if (s.pause)
            ApplicationEvents::RaisePause(s.background);
        else
            ApplicationEvents::RaiseResume(s.background);
        EXPECT_EQ(log, s.after);
    }
    ApplicationEvents::paused().Remove(a);
    ApplicationEvents::resumed().Remove(b);
}

TEST(ApplicationEventsTest, ResumingCancelsTheTouchesHeldBeforeThePause) {
    ApplicationEvents::Reset();
    Input::Reset();
    Input::PostPointerDown(5, Vec2(10, 10));
    Input::Update();
    ApplicationEvents::RaisePause(true);
    Input::Update();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    ApplicationEvents::RaiseResume(true);
    Input::Update();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Input::Update();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(HeadlessPlatformTest, AVirtualScreenAndTheSystemsOfARun) {
    Settings::Set("headless.width", "800");
    Settings::Set("headless.height", "600");
    HeadlessPlatform p;
    std::string error;
    ASSERT_TRUE(p.Open(error));
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    EXPECT_EQ(RenderSystem::current(), &p.renderSystem());
    EXPECT_EQ(p.renderSystem().renderer(), nullptr);
    // Input is applied by the loop: a posted touch shows in the next frame.
    Input::PostPointerDown(1, Vec2(1, 1));
    EngineLoop::RunFrame(p.clock().NextFrame());
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_DOUBLE_EQ(p.clock().NextFrame(), 1.0 / 30.0);
    p.Close();
    EXPECT_EQ(RenderSystem::current(), nullptr);
    Input::PostPointerUp(1, Vec2(1, 1));
    EngineLoop::RunFrame(1.0 / 30.0);
    EXPECT_EQ(Input::touchCount(), 1); // nothing applies input once the platform is closed
    EngineLoop::Shutdown();
    Input::Reset();
    Settings::Set("headless.width", "1280");
    Settings::Set("headless.height", "720");
}

TEST(PacedFrameClockTest, FramesNeverComeFasterThanTheTargetRate) {
    int before = Application::targetFrameRate();
    Application::SetTargetFrameRate(200);
    PacedFrameClock clock;
    auto t0 = std::chrono::steady_clock::now();
    double sum = 0;
    for (int i = 0; i < 10; ++i) {
        double dt = clock.NextFrame();
        EXPECT_GE(dt, 1.0 / 200 - 1e-4);
        sum += dt;
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_GE(elapsed, 10.0 / 200 - 1e-3);
    EXPECT_NEAR(sum, elapsed, 2e-2); // the deltas add up to the time that passed
    Application::SetTargetFrameRate(before);
}

// A fixed step hands out the same frame length whatever real time does (a stalled frame, a frame
// that came early), so two seeded windowed runs advance alike; turning it off restores real time.
TEST(PacedFrameClockTest, AFixedStepIgnoresRealTimeUntilTurnedOff) {
    int before = Application::targetFrameRate();
    Application::SetTargetFrameRate(30);
    PacedFrameClock clock;
    clock.SetFixedStep(1.0 / 30.0);
    EXPECT_EQ(clock.NextFrame(), 1.0 / 30.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80)); // a stall
    EXPECT_EQ(clock.NextFrame(), 1.0 / 30.0);
    EXPECT_EQ(clock.NextFrame(), 1.0 / 30.0); // straight after: no waiting shows in the step either
    clock.SetFixedStep(0);
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_GE(clock.NextFrame(), 0.079);
    Application::SetTargetFrameRate(before);
}

} // namespace
} // namespace ih
