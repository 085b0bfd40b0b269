// The menu while the chase scene loads behind it: the MainMenuWithCustomization scene headless from
// its first frame, the chase's file read on a worker thread from half a second on. One iteration is
// one EngineLoop::RunFrame of the menu; the figures to read are the longest menu frame (wall clock;
// the target is under 50 ms) and, after the last iteration, what pressing Play costs: from the
// press (its save included) through the frame that lets the chase in to the end of the chase's
// first frame (activation_ms, aim under 30 ms on a loaded machine). The chase's pools are built
// ahead a few milliseconds a menu frame while the load is held (prepared: 1 once they all are).
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/session/PlayerSessionData.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace ih {
namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30.0;
// Six seconds of menu: the load starts at 0.5 s, its file is in well before the end, and the
// pools built ahead have had the frames they need.
constexpr int kMenuFrames = 180;

fs::path FindRoot() {
    std::error_code ec;
    for (fs::path p = fs::current_path(ec); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "assets" / "project.json", ec)) return p;
        if (p == p.parent_path()) break;
    }
    return {};
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// What activation spans, apart so that a profiler can count only it
// (--toggle-collect='*MeasuredActivation*'): the Play press (which saves the player's file and
// lets the chase in), the rest of that menu frame, which builds the chase, and the chase's first
// frame.
[[gnu::noinline]] void MeasuredActivation(Button* play) {
    play->Press();
    EngineLoop::RunFrame(kFrame);
    EngineLoop::RunFrame(kFrame);
}

// Under a profiler the build ahead gets far fewer objects into its share of a frame: the menu goes
// on (untimed) until it is through, so that Play always finds the pools built.
constexpr int kMostFramesToPrepare = 20000;

void BM_MenuFrameWhileTheChaseLoads(benchmark::State& state) {
    // Without building ahead (0) the chase's first frame clones every pooled object itself.
    const bool ahead = state.range(0) != 0;
    const fs::path root = FindRoot();
    if (root.empty()) {
        state.SkipWithError("run from the repository: no assets/project.json above the working directory");
        return;
    }
    SceneManager::SetScenePreparer(MenuHandler::kChaseScene,
                                   ahead ? ObjectPoolersHolder::PrebuildGeneralGameStatePoolers
                                         : SceneManager::ScenePreparer{});
    const fs::path data = fs::temp_directory_path() / "ih-menu-bench";
    std::error_code ec;
    fs::remove_all(data, ec);
    Debug::SetEchoToStderr(false);
    Debug::SetCaptureEnabled(false);
    Application::SetAssetsPath((root / "assets").string());
    AssetDatabase::SetRoot((root / "assets").string());
    Settings::Load((root / "config" / "settings.json").string());
    Application::SetPersistentDataPath(data.string());
    Application::SetHeadless(true);
    LayerMask::LoadNames((root / "assets" / "project.json").string());
    Random::InitState(7);
    HeadlessPlatform platform;
    std::string error;
    platform.Open(error);

    if (!SceneManager::LoadSceneNow("MainMenuWithCustomization")) {
        state.SkipWithError("the menu scene did not load");
    } else {
        double longest = 0;
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            EngineLoop::RunFrame(kFrame);
            longest = std::max(longest, MsSince(t0));
        }
        int extraFrames = 0;
        while (ahead && !SceneManager::ScenePrepared(MenuHandler::kChaseScene) &&
               extraFrames < kMostFramesToPrepare) {
            EngineLoop::RunFrame(kFrame);
            extraFrames++;
        }
        state.counters["prepared"] = SceneManager::ScenePrepared(MenuHandler::kChaseScene) ? 1 : 0;
        state.counters["frames_after_timed"] = extraFrames;
        MenuHandler* menu = MenuHandler::Instance();
        const bool read = menu->asyncGeneralGameLoad && menu->asyncGeneralGameLoad->progress() >= 0.9f;
        double activation = 0, firstFrames = 0;
        Button* play = menu->mainMenu.PlayButton.Get();
        if (read && play && PlayerStaticRunTimeData::playerTruckData) {
            // A returning player (no controls tutorial first) whose progress is saved already, as
            // after a chase or a purchase: Play's save then finds nothing new to write.
            PlayerStaticRunTimeData::maxTraveledDistancePerSession = 1;
            PlayerStaticDataHandler::SaveData(*PlayerStaticRunTimeData::playerTruckData,
                                              PlayerSessionData(0, 0, 0));
            std::shared_ptr<AsyncOperation> op = menu->asyncGeneralGameLoad;
            const auto t0 = std::chrono::steady_clock::now();
            MeasuredActivation(play);
            firstFrames = MsSince(t0);
            activation = op->activationMs();
        }
        state.counters["longest_frame_ms"] = longest;
        state.counters["activation_ms"] = activation;
        state.counters["press_to_first_frame_ms"] = firstFrames;
        state.counters["chase_active"] = SceneManager::activeScene()->name() == "GeneralGameState" ? 1 : 0;
    }
    EngineLoop::Shutdown();
    platform.Close();
    Debug::SetEchoToStderr(true);
    fs::remove_all(data, ec);
    SceneManager::SetScenePreparer(MenuHandler::kChaseScene, ObjectPoolersHolder::PrebuildGeneralGameStatePoolers);
}
BENCHMARK(BM_MenuFrameWhileTheChaseLoads)
    ->ArgName("pools_built_ahead")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kMenuFrames)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ih
