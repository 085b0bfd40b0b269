/*
 * Carries one run from parsed options to an exit code. It finds the content folder, sets the
 * engine's shared state, opens a windowed or headless platform, loads the first scene and steps
 * frames until a limit or a quit request. Settings and the input script are read before the
 * platform opens, because a bad script ends the run there. The report is written while the scenes
 * are still loaded, and only then are the engine and the platform shut down.
 */
#include "app/RunApp.h"

#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSystem.h"
#include "game/menu/GameSettings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace ih {
namespace {

// The repository root: the first folder above the executable (or the working directory) that
// holds assets/project.json, else the source tree this build was configured from (a build folder
// outside the checkout). Nothing depends on where the repository sits.
fs::path FindRoot() {
    // The error_code overloads keep a failed query from throwing. An unreadable link gives an
    // empty path, whose empty parent skips the inner loop, so the search moves on to the next
    // start.
    std::error_code ec;
    for (fs::path start : {fs::read_symlink("/proc/self/exe", ec).parent_path(), fs::current_path(ec),
                           fs::path(IH_SOURCE_ROOT)}) {
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            if (fs::exists(p / "assets" / "project.json", ec)) return p;
            // The parent of "/" is "/" again, so without this break an absolute path would loop
            // forever.
            if (p == p.parent_path()) break;
        }
    }
    return fs::current_path(ec);
}

// Takes the samples by value because sorting must not disturb the caller's list. An empty list
// gives 0.
double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // Picks the nearest rank without interpolating: ten samples at q 0.9 give 0.9 * 9 + 0.5 = 8.6,
    // cut to index 8, the ninth smallest.
    size_t i = size_t(q * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Needs an active scene, whose name it reads without a null check, so it has to run before the
// engine shuts down.
bool WriteReport(const std::string& path, int64_t frames, const std::vector<double>& frameMs,
                 const std::vector<std::string>& sceneNames) {
    nlohmann::json r;
    r["frames"] = frames;
    r["seconds"] = Time::timeAsDouble();
    r["scene"] = SceneManager::activeScene()->name();
    r["log"] = {{"info", Debug::count(LogLevel::Info)},
                {"warning", Debug::count(LogLevel::Warning)},
                {"error", Debug::count(LogLevel::Error)}};
    std::vector<Scene*> scenes;
    SceneManager::GetLoadedScenes(scenes);
    size_t live = 0;
    for (Scene* s : scenes)
        live += s->objectCount();
    r["live_objects"] = live;
    r["scenes"] = sceneNames;
    r["opened_urls"] = Application::openedUrls();
    // Percentile copes with no samples, but max_element would return the end iterator, hence the
    // separate test. A run with --frames 0 gets here with an empty list.
    r["frame_time_ms"] = {{"p50", Percentile(frameMs, 0.5)},
                          {"p90", Percentile(frameMs, 0.9)},
                          {"p99", Percentile(frameMs, 0.99)},
                          {"max", frameMs.empty() ? 0.0 : *std::max_element(frameMs.begin(), frameMs.end())}};
    RunReport::FillSections(r);
    // A path that cannot be opened leaves the stream failed, which the return value passes on to
    // the caller.
    std::ofstream out(path);
    out << r.dump(2) << "\n";
    return bool(out);
}

} // namespace

// Exit codes: 0 for a finished run, 1 when the window cannot be drawn in or the scene does not
// load, 2 for an unusable log, script or report file or a failed capture, 3 when no window could
// be opened.
int RunApp(const AppOptions& o) {
    fs::path root = FindRoot();
    std::string assets = o.assetsDir.empty() ? (root / "assets").string() : o.assetsDir;
    Application::SetAssetsPath(assets);
    AssetDatabase::SetRoot(assets);
    // Loaded before the Set calls below, so that values from the command line replace those in the
    // file.
    Settings::Load(o.settingsPath.empty() ? (root / "config" / "settings.json").string() : o.settingsPath);
    if (!o.logPath.empty() && !Debug::SetLogFile(o.logPath)) {
        std::fprintf(stderr, "ironhaul: cannot write the log file %s\n", o.logPath.c_str());
        return 2;
    }
    Debug::SetCaptureEnabled(false); // a long run would hold every line; counts are kept anyway
    if (!o.dataDir.empty()) Application::SetPersistentDataPath(o.dataDir);
    // A separate flag marks the seed as given, so 0 is a usable seed.
    Random::InitState(o.seeded ? o.seed : std::random_device{}());
    LayerMask::LoadNames(assets + "/project.json");
    Application::SetHeadless(o.headless);
    // Both sizes must be positive, otherwise the settings keep theirs. The windowed and headless
    // keys are set alike, so the mode does not matter here.
    if (o.windowWidth > 0 && o.windowHeight > 0) {
        for (const char* k : {"window.width", "headless.width"})
            Settings::Set(k, std::to_string(o.windowWidth));
        for (const char* k : {"window.height", "headless.height"})
            Settings::Set(k, std::to_string(o.windowHeight));
    }

    if (o.gles) Settings::Set("render.gles", "true");
    if (o.fixedStep) Settings::Set("window.fixedStep", "true");

    // Scripted input is read before anything opens, so that a broken script costs nothing.
    std::unique_ptr<InputScriptPlayer> script;
    if (!RunOptions::Get().scriptPath.empty()) {
        InputScript s;
        std::string error;
        if (!s.Load(RunOptions::Get().scriptPath, error)) {
            std::fprintf(stderr, "ironhaul: cannot use the input script %s\n", error.c_str());
            return 2;
        }
        script = std::make_unique<InputScriptPlayer>(std::move(s));
    }

    // The player's settings before the window opens (the renderer reads its options as it starts).
    GameSettings::LoadAndApply();
    std::unique_ptr<PlatformBackend> platform;
    if (o.headless) {
        platform = std::make_unique<HeadlessPlatform>();
        std::string error;
        platform->Open(error);
    } else {
        platform = Platform::CreateWindowed();
        // This text stands when CreateWindowed returns null, as Open then never gets to fill in
        // its own.
        std::string error = "this build has no windowed backend";
        if (!platform || !platform->Open(error)) {
            // A display that was reached but refused gives exit 1. Other failures give exit 3 and
            // suggest --headless, which would be no answer to a drawing fault.
            if (platform && platform->refusedOnDisplay()) {
                // One line, though a shader compiler's log comes in many.
                while (!error.empty() && std::isspace(static_cast<unsigned char>(error.back())))
                    error.pop_back();
                std::replace(error.begin(), error.end(), '\n', ' ');
                std::fprintf(stderr, "ironhaul: cannot draw in the window: %s\n", error.c_str());
                return 1;
            }
            std::fprintf(
                stderr, "ironhaul: no display available (%s); run with --headless to play without a window\n",
                error.c_str());
            return 3;
        }
    }
    if (GameSettings::values().fullScreen) Application::SetFullscreen(true);
    FrameClock* clock = &platform->clock();
    // The loop is handed a raw pointer while this function owns the player, so closePlatform takes
    // it out again before either return destroys it.
    if (script) EngineLoop::AddSystem(script.get());
    auto closePlatform = [&] {
        if (script) EngineLoop::RemoveSystem(script.get());
        platform->Close();
    };

    std::string scene = o.scene;
    if (scene.empty()) {
        std::string err;
        // The --scene option wins, then "startScene" from the project file. A missing file, a
        // non-object or a non-string value falls through to "Start".
        auto project = AssetDatabase::ReadJson(assets + "/project.json", &err);
        if (project && project->is_object())
            if (auto it = project->find("startScene"); it != project->end() && it->is_string())
                scene = it->get<std::string>();
        if (scene.empty()) scene = "Start";
    }
    // The scenes in the order they became active (the report's "scenes").
    std::vector<std::string> sceneNames;
    // Added before the first load so that its scene is recorded too. The listener refers to a
    // local list, so it must be removed before this function returns.
    const uint64_t sceneWatch = SceneManager::activeSceneChanged().Add(
        [&sceneNames](const std::string&, Scene* next) { sceneNames.push_back(next->name()); });
    if (!SceneManager::LoadSceneNow(scene)) {
        SceneManager::activeSceneChanged().Remove(sceneWatch);
        closePlatform();
        return 1;
    }

    std::vector<double> frameMs;
    frameMs.reserve(o.frames > 0 ? size_t(o.frames) : 4096);
    int64_t frames = 0;
    while (!Application::quitRequested()) {
        // Tested before the frame runs, so a limit of 0 runs none. The default of -1 means no
        // limit.
        if (o.frames >= 0 && frames >= o.frames) break;
        // Summed steps of 1/30 s can land a hair under the limit; the tolerance stops the run
        // there instead of adding a frame.
        if (o.seconds >= 0 && Time::timeAsDouble() >= o.seconds - 1e-9) break;
        double dt = clock->NextFrame();
        // Timing starts after NextFrame, so any wait in the clock stays out of the frame times.
        auto t0 = std::chrono::steady_clock::now();
        EngineLoop::RunFrame(dt);
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        frames++;
    }
    int code = 0;
    if (RenderSystem* render = RenderSystem::current()) {
        // A screenshot that was asked for and not written is a failed run, not a quiet one.
        render->ReportMissedCaptures();
        if (render->captureFailures() > 0) code = 2;
    }
    SceneManager::activeSceneChanged().Remove(sceneWatch);
    if (!o.reportPath.empty() && !WriteReport(o.reportPath, frames, frameMs, sceneNames)) {
        std::fprintf(stderr, "ironhaul: cannot write the report %s\n", o.reportPath.c_str());
        code = 2;
    }
    // The engine goes down first, while the platform and the script player still exist.
    EngineLoop::Shutdown();
    closePlatform();
    return code;
}

} // namespace ih
