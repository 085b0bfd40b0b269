#include "app/RunApp.h"
#include "engine/core/RunReport.h"

#include <CLI/CLI.hpp>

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
    CLI11_PARSE(app, argc, argv);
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
