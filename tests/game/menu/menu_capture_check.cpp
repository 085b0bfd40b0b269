// Runs the game windowed from the start scene, once on an English and once on a Russian system,
// opens the controls tutorial and then the statistics with a script, and checks the pictures of
// the main menu, the tutorial and the statistics: the PLAY button, the tutorial's fire area and move
// band, the statistics' leaderboard buttons show their authored colours, and the PLAY button's
// label differs between the two languages. Exit 77 (skipped) when no display can be opened.
#include "../../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;

int Fail(const std::string& why) {
    std::fprintf(stderr, "menu_capture_check: %s\n", why.c_str());
    return 1;
}

using ih::test::Picture;

bool Orange(const unsigned char* p) {
    return p[0] > 190 && p[1] > 100 && p[1] < 180 && p[2] < 90;
}
bool Reddish(const unsigned char* p) {
    return p[0] > p[1] + 20 && p[0] > p[2] + 20;
}
bool Bluish(const unsigned char* p) {
    return p[2] > p[0] + 20;
}
bool Greenish(const unsigned char* p) {
    return p[1] > p[0] + 30 && p[1] > p[2] + 10;
}

std::string Describe(const unsigned char* p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: menu_capture_check GAME OUTDIR");
    const std::string game = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);
    const fs::path script = out / "menu_capture.json";
    // Clicks by frame, like the captures: a loaded machine stretches a windowed run's frames, so
    // clicks by time would land at other frames than the pictures expect.
    // A fresh data folder asks the advertising consent first; it is answered before the first picture.
    std::ofstream(script) << R"([{"frame": 12, "type": "click", "on": "AgreeButton"},
 {"frame": 45, "type": "click", "on": "ControlsTutorialButton"},
 {"frame": 210, "type": "click", "on": "BackButton"},
 {"frame": 225, "type": "click", "on": "ViewStatisticsButton"}])";

    Picture main[2];
    const char* locales[2] = {"en_US.UTF-8", "ru_RU.UTF-8"};
    for (int l = 0; l < 2; ++l) {
        const std::string tag = l == 0 ? "en" : "ru";
        setenv("LANG", locales[l], 1);
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        const fs::path data = out / ("data_" + tag);
        fs::remove_all(data);
        const std::string png[3] = {(out / ("menu_" + tag + ".png")).string(),
                                    (out / ("tutorial_" + tag + ".png")).string(),
                                    (out / ("statistics_" + tag + ".png")).string()};
        for (const std::string& p : png)
            std::remove(p.c_str());
        const int code =
            ih::test::RunProgram({game, "--frames", "320", "--data-dir", data.string(), "--script", script.string(),
                 "--capture", "20:" + png[0], "--capture", "120:" + png[1], "--capture", "300:" + png[2]});
        if (code == 3) {
            std::printf("menu_capture_check: skipped, no display\n");
            return kSkipped;
        }
        if (code != 0) return Fail("the " + tag + " run exited with " + std::to_string(code));
        Picture tutorial, stats;
        if (!main[l].Load(png[0]) || !tutorial.Load(png[1]) || !stats.Load(png[2]))
            return Fail("a capture is missing");
        if (main[l].w != 1280 || main[l].h != 720) return Fail("the window is not 1280 x 720");
        if (!Orange(main[l].At(100, 240)))
            return Fail(tag + ": no orange PLAY button: " + Describe(main[l].At(100, 240)));
        if (!Reddish(tutorial.At(220, 200)))
            return Fail(tag + ": no fire area in the tutorial: " + Describe(tutorial.At(220, 200)));
        if (!Bluish(tutorial.At(420, 520)))
            return Fail(tag + ": no move band in the tutorial: " + Describe(tutorial.At(420, 520)));
        if (!Greenish(stats.At(1120, 157)))
            return Fail(tag + ": no leaderboard button: " + Describe(stats.At(1120, 157)));
    }
    // The PLAY label reads PLAY in one picture and ИГРАТЬ in the other.
    int differ = 0;
    for (int y = 180; y < 230; ++y)
        for (int x = 150; x < 350; ++x) {
            const unsigned char *a = main[0].At(x, y), *b = main[1].At(x, y);
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90) ++differ;
        }
    if (differ < 200)
        return Fail("the PLAY label looks the same in English and Russian (" + std::to_string(differ) +
                    " pixels differ)");
    std::printf("menu_capture_check: ok (%d label pixels differ)\n", differ);
    return 0;
}
