/*
 * Runs coroutines on a component and checks on which frame each kind of wait resumes, and what
 * ends a routine early. Host's routines write a time, a frame number or a marker into stamps when
 * they resume, and the tests step the loop a set number of frames and read it. Headless frames
 * last 1/30 s, so waits translate into frame counts. The scheduler's running count shows whether
 * finished or cancelled routines are really gone.
 */
#include "TestWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace ih {
namespace {

class Host final : public Component {
    IH_COMPONENT(Host)
public:
    std::vector<double> stamps;
    int passes = 0;

    Routine WaitReal(float s) {
        co_await WaitForSecondsRealtime{s};
        stamps.push_back(Time::realtimeSinceStartupAsDouble());
    }
    Routine WaitGame(float s) {
        co_await WaitForSeconds{s};
        stamps.push_back(Time::timeAsDouble());
    }
    // This is a routine that waits n frames; the plain Frames calls in the tests below advance the
    // loop instead.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) co_await NextFrame{};
        stamps.push_back(double(Time::frameCount()));
    }
    Routine Fixed() {
        co_await WaitForFixedUpdate{};
        // Records 1 if the routine resumes inside the fixed step and 0 if it resumes elsewhere in
        // the frame.
        stamps.push_back(Time::inFixedTimeStep() ? 1.0 : 0.0);
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        stamps.push_back(double(Time::frameCount()));
    }
    Routine Child() {
        co_await WaitReal(0.5f);
        stamps.push_back(-1);
    }
    // A periodic check that restarts itself, as the game's road and spawn checks do.
    Routine Periodic() {
        co_await WaitForSecondsRealtime{0.1f};
        passes++;
        // Hands over to a fresh routine instead of awaiting it. A plain co_await would keep this
        // one suspended beneath its successor, one level deeper with each pass.
        co_await ReplaceWith{Periodic()};
    }
    Routine Forever() {
        for (;;) co_await NextFrame{};
    }
};

struct Self final : Component {
    IH_COMPONENT(Self)
public:
    int after = 0;
    Routine Run() {
        co_await NextFrame{};
        // Switches off the object that owns this very routine while it is running; it then
        // suspends once more and must not come back to raise after.
        gameObject()->SetActive(false);
        co_await NextFrame{};
        after++;
    }
};

class RoutineTest : public test::TestWorld {
protected:
    Host* host = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};

TEST_F(RoutineTest, RealTimeWaitResumesOnTheFrameItElapses) {
    host->StartCoroutine(host->WaitReal(2.f));
    // 59 frames are about 1.967 s, just short of the wait.
    Frames(59);
    EXPECT_TRUE(host->stamps.empty());
    Frames(1);
    ASSERT_EQ(host->stamps.size(), 1u);
    EXPECT_NEAR(host->stamps[0], 2.0, 1e-6) << "60 headless frames are exactly 2 s";
}

TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
    // At half speed one game second takes two real ones, so the wait again needs 60 frames.
    Time::SetTimeScale(0.5f);
    host->StartCoroutine(host->WaitGame(1.f));
    Frames(59);
    EXPECT_TRUE(host->stamps.empty());
    Frames(1);
    ASSERT_EQ(host->stamps.size(), 1u);
    EXPECT_NEAR(host->stamps[0], 1.0, 1e-6);
}

TEST_F(RoutineTest, NextFrameEndOfFrameAndFixedStep) {
    Frames(1);
    int64_t startFrame = Time::frameCount();
    host->StartCoroutine(host->Frames(3));
    host->StartCoroutine(host->Fixed());
    Frames(3);
    ASSERT_EQ(host->stamps.size(), 2u);
    // The fixed wait was started second but stamps first, because a physics tick falls due before
    // the third frame.
    EXPECT_EQ(host->stamps[0], 1.0) << "resumed right after a physics tick";
    EXPECT_EQ(host->stamps[1], double(startFrame + 3));
    host->stamps.clear();
    host->StartCoroutine(host->EndOfFrame());
    Frames(1);
    EXPECT_EQ(host->stamps, (std::vector<double>{double(startFrame + 4)}));
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenItEnds) {
    host->StartCoroutine(host->Child());
    Frames(15);
    // The inner wait stamps its time at frame 15, and the outer routine adds -1 in the same frame.
    ASSERT_EQ(host->stamps.size(), 2u);
    EXPECT_NEAR(host->stamps[0], 0.5, 1e-6);
    EXPECT_EQ(host->stamps[1], -1);
    EXPECT_EQ(Scheduler::Get().runningCount(), 0u);
}

TEST_F(RoutineTest, SelfRestartingRoutineStaysOneDeep) {
    host->StartCoroutine(host->Periodic());
    Frames(300); // 10 s
    // 0.1 s is three frames, so 300 frames give about 100 passes; the margin leaves room for waits
    // that end a frame off.
    EXPECT_NEAR(host->passes, 100, 4);
    EXPECT_EQ(Scheduler::Get().runningCount(), 1u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutines) {
    RoutineHandle h = host->StartCoroutine(host->Forever());
    host->StartCoroutine(host->Periodic());
    Frames(2);
    EXPECT_TRUE(h.running());
    host->gameObject()->SetActive(false);
    // No frame has run since the deactivation: the routines end within that call.
    EXPECT_FALSE(h.running());
    EXPECT_EQ(Scheduler::Get().runningCount(), 0u);
    host->gameObject()->SetActive(true);
    Frames(10);
    EXPECT_EQ(host->passes, 0) << "nothing comes back on reactivation";
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsCleanly) {
    auto* s = GameObject::Create("self")->AddComponent<Self>();
    s->StartCoroutine(s->Run());
    Frames(5);
    EXPECT_EQ(s->after, 0);
    EXPECT_EQ(Scheduler::Get().runningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(host->Forever());
    EXPECT_FALSE(h.running());
    EXPECT_EQ(Scheduler::Get().runningCount(), 0u);
}

} // namespace
} // namespace ih
