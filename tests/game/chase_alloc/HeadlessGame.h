#pragma once
#include "engine/core/Application.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/RunReport.h"
#include "engine/core/Settings.h"
#include "engine/platform/HeadlessPlatform.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace ih::test {

/// The whole game as `--headless --autoplay` runs it, for the tests that play real chases: the
/// committed content and settings, a fresh save folder of its own (named after the test and the
/// process, so parallel runs never share one), the log counted but neither captured nor echoed,
/// and the headless platform open. Close() ends the scenes, puts the log and the bot back and
/// removes the folder.
struct HeadlessGame {
    std::filesystem::path dir;
    std::error_code ec;
    HeadlessPlatform platform;

    /// False with `error` set when the platform does not open.
    bool Open(const std::string& name, std::string& error) {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("ih-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir, ec);
        Application::SetAssetsPath("assets");
        AssetDatabase::SetRoot("assets");
        Settings::Load("config/settings.json");
        Application::SetPersistentDataPath(dir.string());
        Application::SetHeadless(true);
        LayerMask::LoadNames("assets/project.json");
        // Captured lines would grow a list; the counts per level are kept without it.
        Debug::SetCaptureEnabled(false);
        Debug::SetEchoToStderr(false);
        RunOptions::Get().autoplay = true;
        return platform.Open(error);
    }
    void Close() {
        EngineLoop::Shutdown();
        platform.Close();
        RunOptions::Get().autoplay = false;
        Debug::SetEchoToStderr(true);
        Debug::SetCaptureEnabled(true);
        std::filesystem::remove_all(dir, ec);
    }
};

} // namespace ih::test
