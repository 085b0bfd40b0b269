// The chase as the game ships it, started two ways: loaded at once (every pool cloned at its
// start, as a chase started on its own does) and let in after the menu's wait, with its pools
// built ahead and woken as they are taken or a share a frame. The player must not be able to tell:
// the same objects in the same order and states, and the same first frames, with the bot driving.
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
#include "game/framework/RunStatistics.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace ih::test {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30.0;
// The first three seconds: the road ahead, the player's truck and guns, and every pooled object
// woken along the way. Later on the two chases part in the last digits: contacts are taken in the
// order of their objects' instance ids, and a chase whose pools were made behind the menu holds
// other ids than one whose pools were made at its start (whether they wake early or late).
constexpr int kFrames = 100;
constexpr uint32_t kSeed = 8;

struct Start {
    /// Every object of the scene after the first frame: path-free name, active flags, parent name.
    std::vector<std::string> objects;
    /// Per frame: the player truck's position and what is switched on.
    std::vector<std::string> frames;
    size_t asleepAfterFirstFrame = 0;
};

std::string Describe(const GameObject* go) {
    const Transform* parent = go->transform()->parent();
    return go->name() + (go->activeSelf() ? " on" : " off") + (go->activeInHierarchy() ? "/live" : "") +
           " < " + (parent ? parent->gameObject()->name() : std::string("-"));
}

std::string Frame(uint64_t shotsBefore) {
    char pose[96] = "no player";
    if (const Player* p = PlayerHandler::PlayerInstance.Get()) {
        const Vec3 at = p->transform()->position();
        std::snprintf(pose, sizeof pose, "%.9g %.9g %.9g", double(at.x), double(at.y), double(at.z));
    }
    size_t live = 0;
    for (const auto& go : SceneManager::activeScene()->objects())
        live += go->activeInHierarchy();
    return std::string(pose) + " live " + std::to_string(live) + " tiles " +
           std::to_string(RunStatistics::road.tilesLaid) + " enemies " +
           std::to_string(RunStatistics::chase.enemiesSpawned) + " shots " +
           std::to_string(RunStatistics::guns.shots - shotsBefore);
}

size_t Asleep() {
    size_t n = 0;
    for (const char* name : {"BattleUnitPooler", "RoadPooler", "EffectPooler", "GunsPooler", "TrucksPooler",
                             "EnemyPooler", "TrucksFirePointPooler"})
        if (auto p = AssetDatabase::Load<ObjectPoolerBase>(name)) n += p->asleepCount();
    return n;
}

class ChaseStart : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(game.Open("chase-start", error)) << error;
    }
    void TearDown() override { game.Close(); }

    // From the chase's first frame on, both ways alike.
    static Start Play() {
        Start s;
        const uint64_t shots = RunStatistics::guns.shots; // counted over the whole process
        EngineLoop::RunFrame(kFrame);
        for (const auto& go : SceneManager::activeScene()->objects())
            s.objects.push_back(Describe(go.get()));
        s.asleepAfterFirstFrame = Asleep();
        s.frames.push_back(Frame(shots));
        for (int i = 1; i < kFrames; ++i) {
            EngineLoop::RunFrame(kFrame);
            s.frames.push_back(Frame(shots));
        }
        return s;
    }

    HeadlessGame game;
};

TEST_F(ChaseStart, PoolsBuiltAheadStartTheSameChaseAsPoolsClonedAtTheStart) {
    // Both chases come in after one frame of a fresh clock, so that their fixed steps fall alike.
    Time::ResetClocks();
    Random::InitState(kSeed);
    SceneManager::CreateEmptyScene("Waiting");
    EngineLoop::RunFrame(kFrame);
    ASSERT_TRUE(SceneManager::LoadSceneNow("GeneralGameState"));
    const Start atOnce = Play();
    EXPECT_EQ(atOnce.asleepAfterFirstFrame, 0u) << "nothing was built ahead";
    SceneManager::UnloadAll();

    // The menu's wait: an empty scene while the chase's file is read and its pools are built.
    SceneManager::CreateEmptyScene("Waiting");
    auto op = SceneManager::LoadSceneAsync("GeneralGameState");
    op->SetAllowSceneActivation(false);
    for (int i = 0; i < 2000 && !SceneManager::ScenePrepared("GeneralGameState"); ++i)
        EngineLoop::RunFrame(kFrame);
    ASSERT_TRUE(SceneManager::ScenePrepared("GeneralGameState"));
    EXPECT_EQ(SceneManager::activeScene()->name(), "Waiting");
    Time::ResetClocks();
    Random::InitState(kSeed);
    op->SetAllowSceneActivation(true);
    EngineLoop::RunFrame(kFrame); // lets the chase in
    ASSERT_EQ(SceneManager::activeScene()->name(), "GeneralGameState");
    const Start ahead = Play();

    EXPECT_GT(ahead.asleepAfterFirstFrame, 0u) << "the first frame wakes only what it takes";
    EXPECT_EQ(Asleep(), 0u) << "everything is awake within the first seconds";
    ASSERT_EQ(ahead.objects.size(), atOnce.objects.size());
    for (size_t i = 0; i < ahead.objects.size(); ++i)
        ASSERT_EQ(ahead.objects[i], atOnce.objects[i]) << "object " << i;
    ASSERT_EQ(ahead.frames.size(), atOnce.frames.size());
    for (size_t i = 0; i < ahead.frames.size(); ++i)
        ASSERT_EQ(ahead.frames[i], atOnce.frames[i]) << "frame " << i;
}

} // namespace
} // namespace ih::test
