// The loop's paused frames: counted and drawn, but no time passes on either clock, nothing ticks,
// and what waited goes on afterwards as if the pause had not happened.
#include "TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace ih {
namespace {

class Ticker final : public Component {
    IH_COMPONENT(Ticker)
public:
    Ticker() { UseTicks(kTickUpdate | kTickFixed | kTickLate); }
    int updates = 0, fixed = 0, late = 0;
    std::vector<int64_t> wokeAt; // frame numbers
    void Update() override { updates++; }
    void FixedUpdate() override { fixed++; }
    void LateUpdate() override { late++; }
    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        wokeAt.push_back(Time::frameCount());
    }
    Routine WaitGame(float s) {
        co_await WaitForSeconds{s};
        wokeAt.push_back(Time::frameCount());
    }
};

// Counts the frame phases a system sees, paused or not.
class PhaseCounter final : public EngineSystem {
public:
    int polls = 0, renders = 0;
    void PollInput() override { polls++; }
    void Render() override { renders++; }
};

class PauseTest : public test::TestWorld {
protected:
    Ticker* t = nullptr;
    PhaseCounter phases;
    void SetUp() override {
        TestWorld::SetUp();
        t = GameObject::Create("ticker")->AddComponent<Ticker>();
        EngineLoop::AddSystem(&phases);
    }
    void TearDown() override {
        EngineLoop::RemoveSystem(&phases);
        TestWorld::TearDown();
    }
};

TEST_F(PauseTest, PausedFramesStopBothClocksAndEveryTickButStillPollAndRender) {
    Frames(30);
    const double game = Time::timeAsDouble(), real = Time::realtimeSinceStartupAsDouble();
    const int updates = t->updates, fixed = t->fixed, late = t->late;
    EngineLoop::SetPaused(true);
    EXPECT_FALSE(EngineLoop::paused()) << "a request takes effect with the next frame";
    const int polls = phases.polls, renders = phases.renders;
    const int64_t frame = Time::frameCount();
    Frames(90);
    EXPECT_TRUE(EngineLoop::paused());
    EXPECT_EQ(Time::timeAsDouble(), game);
    EXPECT_EQ(Time::realtimeSinceStartupAsDouble(), real);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_EQ(Time::frameCount(), frame + 90) << "scripts keyed by frame keep counting";
    EXPECT_EQ(t->updates, updates);
    EXPECT_EQ(t->fixed, fixed) << "no physics tick while paused";
    EXPECT_EQ(t->late, late);
    EXPECT_EQ(phases.polls, polls + 90) << "input is read, so the pause window answers";
    EXPECT_EQ(phases.renders, renders + 90);
    EngineLoop::SetPaused(false);
    Frames(1);
    EXPECT_FALSE(EngineLoop::paused());
    EXPECT_EQ(t->updates, updates + 1);
    EXPECT_NEAR(Time::timeAsDouble(), game + 1.0 / 30.0, 1e-9);
}

TEST_F(PauseTest, WaitsInRealAndGameTimeAreShiftedByThePause) {
    // Game logic waits in real seconds; a pause must hold them, or spawns and time points would
    // fall due while nobody plays.
    t->StartCoroutine(t->WaitReal(2.f));
    t->StartCoroutine(t->WaitGame(3.f));
    Frames(30);
    EngineLoop::SetPaused(true);
    Frames(300);
    EXPECT_TRUE(t->wokeAt.empty());
    EngineLoop::SetPaused(false);
    Frames(120);
    // Without the pause: frame 60 and frame 90; with 300 paused frames in between, 360 and 390.
    EXPECT_EQ(t->wokeAt, (std::vector<int64_t>{360, 390}));
}

TEST_F(PauseTest, ShutdownForgetsAPause) {
    EngineLoop::SetPaused(true);
    Frames(1);
    EngineLoop::Shutdown();
    EXPECT_FALSE(EngineLoop::paused());
    EXPECT_FALSE(EngineLoop::pauseRequested());
}

} // namespace
} // namespace ih
