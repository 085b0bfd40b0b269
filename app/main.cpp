#include "app/RunApp.h"
#include "engine/core/RunReport.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    ih::AppOptions o;
    ih::RunOptions& run = ih::RunOptions::Get();
    std::vector<std::string> captures;
    CLI::App app{"Ironhaul: an armed truck on an endless road"};
    app.add_flag("--headless", o.headless, "no window, no audio device; fixed 1/30 s frames as fast as possible");
    app.add_option("--seed", o.seed, "seed the random generator")->each([&](const std::string&) { o.seeded = true; });
    app.add_option("--data-dir", o.dataDir, "persistent data folder (save files)");
    app.add_option("--scene", o.scene, "start in this scene instead of the start scene");
    app.add_option("--frames", o.frames, "quit after N frames");
    app.add_option("--seconds", o.seconds, "quit after S game seconds");
    app.add_option("--script", run.scriptPath, "scripted input (JSON list of timed events)");
    app.add_flag("--autoplay", run.autoplay, "a bot plays");
    app.add_option("--report", o.reportPath, "write a JSON summary at exit");
    app.add_option("--capture", captures, "FRAME:FILE, save a screenshot of that frame (windowed)");
    app.add_option("--log", o.logPath, "also write the log to a file");
    app.add_option("--assets", o.assetsDir, "content folder (default: the repository's assets/)");
    app.add_option("--settings", o.settingsPath, "settings file (default: config/settings.json)");
    std::string window;
    app.add_option("--window", window, "WxH, window size in pixels (headless: the virtual screen)");
    CLI11_PARSE(app, argc, argv);
    if (!window.empty()) {
        int w = 0, h = 0;
        char rest = 0;
        if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 64 || h < 64 || w > 16384 ||
            h > 16384) {
            std::fprintf(stderr, "--window expects WxH (64 to 16384 pixels each), got %s\n", window.c_str());
            return 2;
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    for (const std::string& c : captures) {
        auto colon = c.find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "--capture expects FRAME:FILE, got %s\n", c.c_str());
            return 2;
        }
        run.captures.emplace_back(std::stoll(c.substr(0, colon)), c.substr(colon + 1));
    }
    run.headless = o.headless;
    return ih::RunApp(o);
}
