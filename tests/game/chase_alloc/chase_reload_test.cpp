// The chase scene loaded again and again, as game over and a new chase do in a long session:
// once the first chase has shown what a chase takes, every later one reuses what the one before
// gave back, so neither the physics allocator nor the process grows from one reload to the next.
#include "tests/game/chase_alloc/HeadlessGame.h"

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/physics/PhysicsAllocator.h"
#include "engine/platform/HeadlessPlatform.h"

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

constexpr int kReloads = 20;
constexpr int kFramesPerChase = 150; // five seconds: road, player, first enemies

// Resident set of this process in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * ::sysconf(_SC_PAGESIZE);
}

class ChaseReload : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(game.Open("chase-reload", error)) << error;
        Random::InitState(11);
    }
    void TearDown() override { game.Close(); }

    HeadlessGame game;
};

TEST_F(ChaseReload, TwentyReloadsLeaveMemoryFlatAfterTheFirst) {
    std::vector<uint64_t> physicsBlocks, physicsLive;
    std::vector<long> resident;
    for (int r = 0; r < kReloads; ++r) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("GeneralGameState")) << "reload " << r;
        for (int i = 0; i < kFramesPerChase; ++i)
            EngineLoop::RunFrame(1.0 / 30.0);
        physicsBlocks.push_back(PhysicsAllocator::stats().heapBlocks);
        physicsLive.push_back(PhysicsAllocator::stats().liveBytes);
        resident.push_back(ResidentBytes());
    }
    EXPECT_EQ(Debug::count(LogLevel::Error), 0u);
    // The first reloads may still settle a few lists of the process (an arm64 build under qemu
    // once took 2 MiB more at the second reload and stayed flat after); from then on nothing is new.
    const int settled = 2;
    EXPECT_EQ(physicsBlocks.back(), physicsBlocks[settled])
        << "physics heap requests after reload " << settled << ": " << physicsBlocks[settled] << " -> "
        << physicsBlocks.back();
    EXPECT_LE(physicsLive.back(), physicsLive[settled] + 64 * 1024)
        << "bytes held by the physics: " << physicsLive[settled] << " -> " << physicsLive.back();
    // The process: within 1 MiB over seventeen reloads (it grew by about 1.7 MiB at every one).
    EXPECT_LE(resident.back() - resident[settled], 1l << 20)
        << "resident bytes: " << resident[settled] << " -> " << resident.back();
    for (int r = 0; r < kReloads; ++r)
        std::printf("reload %2d: physics blocks %llu live %llu KiB, resident %ld KiB\n", r,
                    (unsigned long long)physicsBlocks[size_t(r)],
                    (unsigned long long)(physicsLive[size_t(r)] / 1024), resident[size_t(r)] / 1024);
}

} // namespace
} // namespace ih::test
