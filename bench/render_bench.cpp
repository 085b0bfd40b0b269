// 1,000 primitives of five kinds in the showroom, drawn at 1280 x 720 through the windowed
// backend (Mesa's software GL under Xvfb in CI): draw calls per frame and the median frame time
// over 300 frames. Skipped when no display can be opened.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/input/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace ih {
namespace {

// The checkout's assets/, found above the executable or the working directory.
std::string AssetsRoot() {
    // The error_code overloads do not throw. If the link to the executable cannot be read, its
    // path is empty and the inner loop is skipped, leaving the working directory.
    std::error_code ec;
    for (std::filesystem::path start : {std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(),
                                        std::filesystem::current_path(ec)}) {
        for (auto p = start; !p.empty(); p = p.parent_path()) {
            if (std::filesystem::exists(p / "assets" / "project.json", ec)) return (p / "assets").string();
            // The parent of the root directory is the root itself, so without this test the walk
            // would never end.
            if (p == p.parent_path()) break;
        }
    }
    return "assets";
}

void BM_Render1000PrimitivesInTheShowroom(benchmark::State& state) {
    // Set before the backend is created and opened, so that the size is there for either step to
    // read.
    Settings::Set("window.width", "1280");
    Settings::Set("window.height", "720");
    std::unique_ptr<PlatformBackend> platform = Platform::CreateWindowed();
    // This text stands for the case where no backend came back at all and Open never had a chance
    // to fill it in.
    std::string error = "no windowed backend";
    if (!platform || !platform->Open(error)) {
        std::printf("render: skipped, no display (%s)\n", error.c_str());
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    std::string assets = AssetsRoot();
    // The root and the layer names are in place before the scene is loaded.
    AssetDatabase::SetRoot(assets);
    LayerMask::LoadNames(assets + "/project.json");
    if (!SceneManager::LoadSceneNow("Showroom")) {
        state.SkipWithError("no Showroom scene");
        platform->Close();
        return;
    }
    // A 10 x 10 x 10 block round the pedestal: every one stays in view as the camera circles.
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Sphere,
                                   PrimitiveType::Cone, PrimitiveType::Capsule};
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = GameObject::Create("Bench" + std::to_string(i));
        // The digits of i are the grid coordinates. For i = 357, x is (7 - 4.5) * 0.8 = 2, y is
        // 1.5 + 3 * 0.7 = 3.6 and z is (5 - 4.5) * 0.8 = 0.4.
        go->transform()->SetPosition(
            Vec3(float(i % 10) - 4.5f, 1.5f + float(i / 100) * 0.7f, float(i / 10 % 10) - 4.5f) *
            Vec3(0.8f, 1, 0.8f));
        go->transform()->SetLocalScale(Vec3(0.3f));
        auto* r = go->AddComponent<MeshRenderer>();
        // Two hundred of each kind. As 10 is a multiple of 5, all blocks that share an x have the
        // same shape.
        r->mesh = kinds[i % 5];
        // Colour follows the same three digits, so no two of the thousand are alike. Red and green
        // run from 0.3 to 0.93 and blue from 0.9 down to 0.36, all within range.
        r->color = Color(0.3f + 0.07f * float(i % 10), 0.3f + 0.07f * float(i / 10 % 10),
                         0.9f - 0.06f * float(i / 100), 1);
    }
    RenderSystem* render = RenderSystem::current();
    std::vector<double> frameMs;
    std::vector<int> drawCalls;
    frameMs.reserve(300);
    drawCalls.reserve(300);
    // The benchmark runs one iteration, so the library's own time is for all 300 frames together;
    // the per-frame figures come from the samples taken here.
    for (auto _ : state) {
        for (int f = 0; f < 300; ++f) {
            auto t0 = std::chrono::steady_clock::now();
            EngineLoop::RunFrame(1.0 / 30.0);
            frameMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            drawCalls.push_back(render->lastStats().drawCalls);
        }
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    // With 300 samples this is index 150, the upper of the two middle ones. Slow first frames are
    // in the list but hardly move a median.
    double median = sorted[sorted.size() / 2];
    int maxCalls = *std::max_element(drawCalls.begin(), drawCalls.end());
    double meanCalls = 0;
    for (int c : drawCalls)
        meanCalls += c;
    meanCalls /= double(drawCalls.size());
    state.counters["draw_calls"] = meanCalls;
    state.counters["max_draw_calls"] = maxCalls;
    state.counters["median_frame_ms"] = median;
    // Triangles and uploaded bytes are those of the last frame, while draw calls are averaged over
    // all. They are read before the shutdown, while the render system is still there.
    const RenderStats& last = render->lastStats();
    state.counters["triangles"] = double(last.triangles);
    state.counters["uploaded_bytes"] = double(last.uploadedBytes);
    // The primitive count is taken from all enabled renderers, so any that belong to the Showroom
    // itself are included.
    std::printf("render: %d primitives at %dx%d, %zu frames: %.1f draw calls per frame (max %d, %d of them "
                "for shadows), %lld triangles, %lld bytes uploaded, median frame %.2f ms\n",
                int(MeshRenderer::enabledRenderers().size()), Screen::width(), Screen::height(),
                frameMs.size(), meanCalls, maxCalls, last.shadowDrawCalls, (long long)last.triangles,
                (long long)last.uploadedBytes, median);
    // The engine goes first, while the platform that holds the window is still open.
    EngineLoop::Shutdown();
    platform->Close();
}
BENCHMARK(BM_Render1000PrimitivesInTheShowroom)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ih
