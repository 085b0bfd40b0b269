#pragma once
#include <cstdint>
#include <string>

namespace ih {

/// What the command line asked for (see the README's run modes).
struct AppOptions {
    bool headless = false;
    bool seeded = false;
    uint64_t seed = 0;
    std::string dataDir, scene, reportPath, logPath, assetsDir, settingsPath;
    int64_t frames = -1;
    double seconds = -1;
    /// Window (or, headless, virtual screen) size in pixels; 0: the settings' size.
    int windowWidth = 0, windowHeight = 0;
    /// Windowed: an OpenGL ES 3.0 context instead of desktop OpenGL 3.3 ("render.gles").
    bool gles = false;
    /// Windowed: every frame lasts 1/30 s and nothing waits, as headless ("window.fixedStep").
    bool fixedStep = false;
};

/// Sets up the engine for the options, runs the loop, writes the report. Returns the exit code.
int RunApp(const AppOptions& o);

} // namespace ih
