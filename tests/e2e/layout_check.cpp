// Every screen of the game at the shapes it must fit: a 16:9 desktop window (1280x720), a 20:9
// phone (2400x1080), a 4:3 tablet (2048x1536), a 21:9 phone (2560x1080), and a portrait window
// (1080x1920, shown letter-boxed). Headless runs with --window report every visible button, toggle
// and slider; none may reach outside the window, and no two on one canvas may overlap (windows on
// canvases of their own stack over the HUD on purpose). The menu runs answer the advertising
// consent first, as a new player does, so the screens behind it are seen as the player sees them.
// Everything a finger must hit (buttons, and toggles and sliders that take presses) must measure at
// least 9 mm both ways on a 6-inch 2400x1080 phone; the smallest one is printed.
#include "../support/RunProgram.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Screen {
    const char* name;
    std::vector<std::string> args;
    const char* script;   // JSON, "" for none
    const char* mustShow; // a widget the screen is not itself without
    bool damagedSave = false; // start from an unreadable save (the menu's warning window)
    // A modal window over the screen: only what lies inside it can be reached, so only that is
    // measured and checked for overlaps ("" for the whole screen).
    const char* window = "";
    // Canvases drawn side by side as one layer (the chase's HUD, controls and pause button): their
    // widgets must not overlap each other either.
    std::vector<std::string> oneLayer = {};
};

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct Size {
    int w, h;
};

struct Widget {
    std::string name, canvas;
    double x, y, w, h;
    bool pressable; // a button, or a toggle or slider that takes presses (not a display-only bar)
};

std::vector<Widget> Widgets(const nlohmann::json& ui, const std::string& window) {
    std::vector<Widget> out;
    for (const char* list : {"buttons", "toggles", "sliders"})
        for (const auto& b : ui.value(list, nlohmann::json::array())) {
            if (!b.value("visible", true)) continue;
            if (b.value("path", "").rfind(window, 0) != 0) continue;
            const auto& r = b["rect"];
            out.push_back({b["name"].get<std::string>(), b.value("canvas", ""), r[0].get<double>(),
                           r[1].get<double>(), r[2].get<double>(), r[3].get<double>(),
                           std::string(list) == "buttons" || b.value("interactable", true)});
        }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: layout_check GAME WORK_DIR\n");
        return 1;
    }
    const std::string game = argv[1];
    const fs::path dir = argv[2];
    const std::vector<Screen> screens = {
        {"chase-tasks", {"--scene", "GeneralGameState", "--frames", "40"}, "", "Done"},
        {"chase-hud",
         {"--scene", "GeneralGameState", "--autoplay", "--frames", "200"},
         "",
         "PauseButton",
         false,
         "",
         {"ChaseHud", "Controls", "PauseWindow"}},
        {"chase-pause",
         {"--scene", "GeneralGameState", "--autoplay", "--frames", "200"},
         R"([{"frame": 150, "type": "key", "key": "Escape"}])",
         "ResumeButton"},
        {"chase-result",
         {"--scene", "GeneralGameState", "--frames", "160"},
         R"([{"frame": 30, "type": "click", "on": "OkButton"}, {"frame": 100, "type": "click", "on": "ReturnToMenu"}])",
         "OkButton",
         false,
         "TaskWindow"},
        {"consent",
         {"--scene", "Start", "--frames", "20"},
         "",
         "AgreeButton",
         false,
         "MenuCanvas/AdvertisementConsentWindow"},
        {"warning", {"--scene", "Start", "--frames", "20"}, "", "OkButton", true, "WarningWindow"},
        {"main-menu",
         {"--scene", "Start", "--frames", "60"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}])",
         "PlayButton"},
        {"settings",
         {"--scene", "Start", "--frames", "90"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 60, "type": "click", "on": "SettingsButton"}])",
         "LanguageEnglish"},
        {"statistics",
         {"--scene", "Start", "--frames", "90"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 60, "type": "click", "on": "ViewStatisticsButton"}])",
         "BackButton"},
        {"tutorial",
         {"--scene", "Start", "--frames", "90"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 60, "type": "click", "on": "ControlsTutorialButton"}])",
         "BackButton"},
        {"leaderboard",
         {"--scene", "Start", "--frames", "180"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 50, "type": "click", "on": "LogInButton"},
             {"frame": 80, "type": "click", "on": "OkButton"}, {"frame": 110, "type": "click", "on": "ViewStatisticsButton"},
             {"frame": 140, "type": "click", "on": "LeaderboardButton"}])",
         "Close",
         false,
         "LeaderboardWindow"},
        {"shop-guns",
         {"--scene", "Start", "--frames", "130"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 60, "type": "click", "on": "CustomizeButton"}, {"frame": 90, "type": "click", "on": "GunSectionButton"}])",
         "SelectGunBodyLeft",
         false,
         "",
         {"CustomizationScreen", "SelectGunDoorsRight", "SelectGunDoorsLeft", "SelectGunBodyRight",
          "SelectGunBodyLeft"}},
        {"shop",
         {"--scene", "Start", "--frames", "90"},
         R"([{"frame": 30, "type": "click", "on": "AgreeButton"}, {"frame": 60, "type": "click", "on": "CustomizeButton"}])",
         "BackButton"},
    };
    const std::vector<Size> sizes = {{1280, 720}, {2400, 1080}, {2048, 1536}, {2560, 1080}, {1080, 1920}};
    // A 6-inch diagonal at 2400x1080.
    const double phonePixelsPerMm = std::hypot(2400.0, 1080.0) / (6 * 25.4);
    // The smallest target a thumb hits reliably.
    constexpr double kFingerMm = 9;
    int failures = 0;
    double smallestMm = 1e9;
    std::string smallest;
    for (const Screen& s : screens)
        for (const Size& z : sizes) {
            const std::string tag =
                std::string(s.name) + "-" + std::to_string(z.w) + "x" + std::to_string(z.h);
            const fs::path work = dir / tag;
            fs::remove_all(work);
            fs::create_directories(work / "data");
            if (s.damagedSave) std::ofstream(work / "data" / "player.data") << "not a save";
            std::vector<std::string> args{game,         "--headless",
                                          "--seed",     "5",
                                          "--data-dir", (work / "data").string(),
                                          "--window",   std::to_string(z.w) + "x" + std::to_string(z.h),
                                          "--report",   (work / "report.json").string()};
            args.insert(args.end(), s.args.begin(), s.args.end());
            if (*s.script) {
                std::ofstream(work / "script.json") << s.script;
                args.push_back("--script");
                args.push_back((work / "script.json").string());
            }
            if (ih::test::RunProgram(args) != 0) {
                std::fprintf(stderr, "%s: the run failed\n", tag.c_str());
                failures++;
                continue;
            }
            std::ifstream in(work / "report.json");
            nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
            if (r.is_discarded() || !r.contains("ui")) {
                std::fprintf(stderr, "%s: no report\n", tag.c_str());
                failures++;
                continue;
            }
            const auto& ui = r["ui"];
            if (ui["window"] != nlohmann::json::array({z.w, z.h})) {
                std::fprintf(stderr, "%s: the report's window is %s\n", tag.c_str(),
                             ui["window"].dump().c_str());
                failures++;
            }
            std::vector<Widget> ws = Widgets(ui, s.window);
            bool shown = false;
            for (const Widget& w : ws) {
                shown = shown || w.name == s.mustShow;
                if (w.x < -0.5 || w.y < -0.5 || w.x + w.w > z.w + 0.5 || w.y + w.h > z.h + 0.5) {
                    std::fprintf(stderr, "%s: %s [%.0f %.0f %.0f %.0f] reaches outside the window\n",
                                 tag.c_str(), w.name.c_str(), w.x, w.y, w.w, w.h);
                    failures++;
                }
                if (z.w == 2400 && z.h == 1080 && w.pressable) {
                    const double mm = std::min(w.w, w.h) / phonePixelsPerMm;
                    if (mm < smallestMm) {
                        smallestMm = mm;
                        smallest = tag + " " + w.name;
                    }
                    if (mm < kFingerMm) {
                        std::fprintf(stderr, "%s: %s [%.0f x %.0f] is %.1f mm, under %.0f mm\n", tag.c_str(),
                                     w.name.c_str(), w.w, w.h, mm, kFingerMm);
                        failures++;
                    }
                }
            }
            if (!shown) {
                std::fprintf(stderr, "%s: %s is not on the screen\n", tag.c_str(), s.mustShow);
                failures++;
            }
            for (size_t i = 0; i < ws.size(); ++i)
                for (size_t j = i + 1; j < ws.size(); ++j) {
                    const Widget &a = ws[i], &b = ws[j];
                    if (a.canvas != b.canvas &&
                        !(Listed(s.oneLayer, a.canvas) && Listed(s.oneLayer, b.canvas)))
                        continue;
                    if (a.x < b.x + b.w - 0.5 && b.x < a.x + a.w - 0.5 && a.y < b.y + b.h - 0.5 &&
                        b.y < a.y + a.h - 0.5) {
                        std::fprintf(stderr, "%s: %s and %s overlap\n", tag.c_str(), a.name.c_str(),
                                     b.name.c_str());
                        failures++;
                    }
                }
        }
    std::printf("layout_check: smallest control on the 6-inch phone: %.1f mm (%s)\n", smallestMm,
                smallest.c_str());
    if (failures) {
        std::fprintf(stderr, "layout_check: %d problems\n", failures);
        return 1;
    }
    std::printf("layout_check: %zu screens at %zu sizes fit\n", screens.size(), sizes.size());
    return 0;
}
