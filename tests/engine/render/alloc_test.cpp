// Counts heap allocations with a replaced global operator new: this binary holds only this test.
#include "tests/support/CountingAllocator.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free themselves; inlining makes GCC think otherwise.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"


namespace ih {
namespace {

// The showroom in a headless run, its fountain bursting every second and a script dragging two
// fingers about and pressing keys: once warmed up, frames allocate nothing.
TEST(RenderAllocTest, HeadlessShowroomFramesAllocateNothing) {
    Debug::SetEchoToStderr(false);
    AssetDatabase::SetRoot("assets");
    LayerMask::LoadNames("assets/project.json");
    HeadlessPlatform platform;
    std::string error;
    ASSERT_TRUE(platform.Open(error));
    ASSERT_TRUE(SceneManager::LoadSceneNow("Showroom"));
    nlohmann::json events = nlohmann::json::array();
    for (int f = 1; f <= 200; f += 10) {
        events.push_back({{"frame", f}, {"type", "down"}, {"at", {100 + f, 100}}, {"finger", 0}});
        events.push_back({{"frame", f + 3}, {"type", "move"}, {"at", {300, 200 + f}}, {"finger", 0}});
        events.push_back({{"frame", f + 4}, {"type", "click"}, {"at_fraction", {0.5, 0.5}}});
        events.push_back({{"frame", f + 6}, {"type", "up"}, {"finger", 0}});
        events.push_back({{"frame", f + 7}, {"type", "key"}, {"key", "Space"}});
    }
    InputScript script;
    ASSERT_TRUE(script.Parse(events, error)) << error;
    InputScriptPlayer player(std::move(script));
    EngineLoop::AddSystem(&player);
    for (int i = 0; i < 60; ++i)
        EngineLoop::RunFrame(1.0 / 30.0);
    long before = ih::test::HeapAllocations();
    int particlesSeen = 0, touchesSeen = 0;
    for (int i = 0; i < 120; ++i) {
        EngineLoop::RunFrame(1.0 / 30.0);
        for (ParticleSystem* ps : ParticleSystem::enabledSystems())
            particlesSeen += ps->particleCount();
        touchesSeen += Input::touchCount();
    }
    long during = ih::test::HeapAllocations() - before;
    EngineLoop::RemoveSystem(&player);
    EngineLoop::Shutdown();
    platform.Close();
    Debug::SetEchoToStderr(true);
    EXPECT_GT(particlesSeen, 0);
    EXPECT_GT(touchesSeen, 0);
    EXPECT_EQ(during, 0);
}

} // namespace
} // namespace ih
