// The chase scene as the game ships it, headless with the bot playing: once a warm-up has had
// enemies spawned, destroyed or left behind and spawned again from their pools, a further minute
// of play allocates nothing on the heap. Counts come from a replaced global operator new, so this
// binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "tests/game/chase_alloc/HeadlessGame.h"

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/autoplay/ChaseAutoplay.h"
#include "game/framework/RunStatistics.h"
#include "game/enemies/EnemyHandler.h"
#include "game/session/ChaseGameStateHandler.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/EntityCondition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace ih::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30.0;
// Long enough for the spawner to have reached its maximum count and for the player's guns and the
// distance check to have retired enemies that the pool then hands out again.
constexpr double kWarmUpSeconds = 90;
constexpr int kMeasuredFrames = 1800; // one minute
// Menu frames before Play, however long the build ahead takes: the chase then starts at the same
// moment on every machine, so that the minute measured is the same minute of play.
constexpr int kWaitFrames = 600;

// Marks for a debugger hunting an allocation: stop at the first, then break on operator new up to
// the second.
[[gnu::noinline]] void MeasuringStarts() {
    asm volatile("");
}
[[gnu::noinline]] void MeasuringEnds() {
    asm volatile("");
}

class SteadyChase : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(game.Open("chase-alloc-" + std::to_string(GetParam()), error)) << error;
        Random::InitState(GetParam());
        // Leaving a chase the bot is stuck in would load the menu: that is not steady play.
        ChaseAutoplay::mayGiveUp = false;
    }
    void TearDown() override {
        game.Close();
        ChaseAutoplay::mayGiveUp = true;
    }

    static EnemyHandler* Enemies() {
        for (GameObject* root : SceneManager::activeScene()->rootObjects())
            if (auto* chase = root->GetComponentInChildren<ChaseGameStateHandler>())
                return chase->enemyHandler.Get();
        return nullptr;
    }

    // The player's truck takes hits but never breaks: a game over would leave the chase for the
    // result window and the next scene, which is loading, not steady play.
    static bool KeepPlayerWhole() {
        Player* p = PlayerHandler::PlayerInstance.Get();
        EntityCondition* c = p && p->truck ? p->truck->trucksCondition.Get() : nullptr;
        if (c) c->invincible = true;
        return c != nullptr;
    }

    /// Warms the loaded chase up, then counts a minute of play.
    void PlaySteadily();

    HeadlessGame game;
};

// The chase is let in as Play does after the menu's wait: its pools built ahead, woken as they
// are taken and a share a frame after its first.
class SteadyChaseFromTheMenu : public SteadyChase {};

TEST_P(SteadyChase, AMinuteOfPlayAfterTheWarmUpAllocatesNothing) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("GeneralGameState"));
    PlaySteadily();
}

TEST_P(SteadyChaseFromTheMenu, AMinuteOfPlayAfterTheWarmUpAllocatesNothing) {
    // Play pressed at two moments: each starts another chase, and waking pooled objects one at a
    // time rather than a pool at a time let some of them allocate in play.
    for (int waitFrames : {kWaitFrames, 302}) {
        SCOPED_TRACE(waitFrames);
        Random::InitState(GetParam());
        auto op = SceneManager::LoadSceneAsync("GeneralGameState");
        op->SetAllowSceneActivation(false);
        int frames = 0;
        for (; frames < 2000 && !SceneManager::ScenePrepared("GeneralGameState"); ++frames)
            EngineLoop::RunFrame(kFrame);
        ASSERT_TRUE(SceneManager::ScenePrepared("GeneralGameState"));
        for (; frames < waitFrames; ++frames)
            EngineLoop::RunFrame(kFrame);
        op->SetAllowSceneActivation(true);
        EngineLoop::RunFrame(kFrame);
        ASSERT_EQ(SceneManager::activeScene()->name(), "GeneralGameState");
        PlaySteadily();
        EngineLoop::Shutdown();
    }
}

void SteadyChase::PlaySteadily() {
    EnemyHandler* enemies = nullptr;
    while (Time::timeAsDouble() < kWarmUpSeconds) {
        EngineLoop::RunFrame(kFrame);
        KeepPlayerWhole();
        if (!enemies) enemies = Enemies();
    }
    ASSERT_TRUE(enemies) << "the chase has no enemy handler";
    ASSERT_TRUE(KeepPlayerWhole()) << "the chase has no player truck";
    PlayerSessionHandler* session = PlayerSessionHandler::Live();
    ASSERT_TRUE(session && session->sessionRunning()) << "the bot did not start the session";
    // The warm-up only counts if the pools have come round: more launches than the handler holds.
    const int64_t spawnedBefore = RunStatistics::chase.enemiesSpawned;
    ASSERT_GT(spawnedBefore, EnemyHandler::kMaxCountCap);

    const uint64_t warningsBefore = Debug::count(LogLevel::Warning);
    const uint64_t errorsBefore = Debug::count(LogLevel::Error);
    MeasuringStarts();
    const long plainBefore = PlainHeapAllocations();
    const long allBefore = HeapAllocations();
    for (int i = 0; i < kMeasuredFrames; ++i) {
        EngineLoop::RunFrame(kFrame);
        KeepPlayerWhole();
    }
    const long plain = PlainHeapAllocations() - plainBefore;
    const long all = HeapAllocations() - allBefore;
    MeasuringEnds();

    EXPECT_EQ(plain, 0) << "plain operator new calls over " << kMeasuredFrames << " frames";
    EXPECT_EQ(all - plain, 0) << "over-aligned operator new calls (physics) over the same frames";
    // The minute was busy, not idle: enemies kept coming and the session kept running.
    EXPECT_GT(RunStatistics::chase.enemiesSpawned, spawnedBefore);
    EXPECT_TRUE(session->sessionRunning());
    EXPECT_EQ(Debug::count(LogLevel::Warning) - warningsBefore, 0u);
    EXPECT_EQ(Debug::count(LogLevel::Error) - errorsBefore, 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SteadyChase, ::testing::Values(7u, 1234u, 3u, 5u, 11u, 21u, 42u));
INSTANTIATE_TEST_SUITE_P(Seeds, SteadyChaseFromTheMenu, ::testing::Values(7u, 3u));

} // namespace
} // namespace ih::test
