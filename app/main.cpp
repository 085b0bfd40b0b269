/*
 * Turns the command line into options, checks them and hands over to RunApp, whose result becomes
 * the exit code. CLI11 writes parsed values straight into the bound variables; the option counts
 * then fill ParsedFlags, and CheckCommandLine uses both. The script path, autoplay, captures and
 * headless flag travel through the shared RunOptions, the rest through AppOptions. A bad value
 * prints one line and exits with 2 before RunApp is called.
 */
#include "app/CommandLine.h"
#include "app/RunApp.h"
#include "engine/core/RunReport.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    ih::AppOptions o;
    ih::RunOptions& run = ih::RunOptions::Get();
    ih::ParsedFlags flags;
    CLI::App app{"Ironhaul: an armed truck on an endless road"};
    app.add_flag("--headless", o.headless,
                 "no window, no audio device; fixed 1/30 s frames as fast as possible");
    // The callback runs only when the option is present, so --seed 0 still counts as seeded.
    app.add_option("--seed", o.seed, "seed the random generator")->each([&](const std::string&) {
        o.seeded = true;
    });
    CLI::Option* dataDir = app.add_option("--data-dir", o.dataDir, "persistent data folder (save files)");
    app.add_option("--scene", o.scene, "start in this scene instead of the start scene");
    CLI::Option* frames = app.add_option("--frames", o.frames, "quit after N frames (N >= 0)");
    CLI::Option* seconds = app.add_option("--seconds", o.seconds, "quit after S game seconds (S >= 0)");
    CLI::Option* script =
        app.add_option("--script", run.scriptPath, "scripted input (JSON list of timed events)");
    app.add_flag("--autoplay", run.autoplay, "a bot plays");
    app.add_option("--report", o.reportPath, "write a JSON summary at exit");
    // Kept as raw text here, since checking a frame number needs the --frames limit, which may
    // come later on the line.
    app.add_option("--capture", flags.captures,
                   "FRAME:FILE, save a screenshot of that frame (windowed; frames count from 1)");
    app.add_option("--log", o.logPath, "also write the log to a file");
    app.add_option("--assets", o.assetsDir, "content folder (default: the repository's assets/)");
    app.add_option("--settings", o.settingsPath, "settings file (default: config/settings.json)");
    app.add_flag("--gles", o.gles, "windowed: draw with an OpenGL ES 3.0 context, as on phones");
    app.add_flag("--fixed-step", o.fixedStep,
                 "windowed: every frame lasts 1/30 s and nothing waits, so seeded runs draw the same frames");
    std::string window;
    app.add_option("--window", window, "WxH, window size in pixels (headless: the virtual screen)");
    // CLI11 reports through exceptions; a bad command line is one line and exit 2, like every
    // other bad flag, and nothing runs. --help still prints the usage and exits 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::string line = e.what();
        for (char& c : line)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "ironhaul: %s\n", line.c_str());
        return 2;
    }
    // Counts tell a given value from a default: --frames -1 equals the default for no limit, and
    // only the count lets CheckCommandLine reject it.
    flags.framesGiven = frames->count() > 0;
    flags.secondsGiven = seconds->count() > 0;
    flags.dataDirGiven = dataDir->count() > 0;
    flags.scriptGiven = script->count() > 0;
    if (auto error = ih::CheckCommandLine(o, flags, run)) {
        std::fprintf(stderr, "ironhaul: %s\n", error->c_str());
        return 2;
    }
    if (!window.empty()) {
        int w = 0, h = 0;
        char rest = 0;
        // The extra %c catches trailing text: "1280x720" converts two fields and passes,
        // "1280x720p" converts three and "1280" just one, so both are refused.
        if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &rest) != 2 || w < 64 || h < 64 || w > 16384 ||
            h > 16384) {
            std::fprintf(stderr, "ironhaul: --window expects WxH (64 to 16384 pixels each), got %s\n",
                         window.c_str());
            return 2;
        }
        o.windowWidth = w;
        o.windowHeight = h;
    }
    run.headless = o.headless;
    return ih::RunApp(o);
}
