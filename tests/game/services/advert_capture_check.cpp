// Runs the services demo windowed with --autoplay, screenshots a stretch of frames and checks that
// the house adverts really show: an interstitial card (dark bands, the scene's own buttons hidden,
// a truck drawn in the open middle) and a rewarded video with its orange progress bar. Then the
// real menu from a fresh data folder, as a player goes: the consent window covering the menu, No
// to personalised adverts, CUSTOMIZE and the + beside the coins, which must bring the rewarded
// video up.
// Exit 77 (skipped) when no display can be opened.
#include "../../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;

using ih::test::Picture;

// The pixel at fractions of the picture's width and height, 0 to 1 each.
const unsigned char* At(const Picture& p, double fx, double fy) {
    return p.At(int(fx * (p.w - 1)), int(fy * (p.h - 1)));
}
bool Near(const Picture& pic, double fx, double fy, int r, int g, int b, int tolerance) {
    const unsigned char* p = At(pic, fx, fy);
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}
/// Distinct colours (5 bits a channel) in a box of fractions of the screen.
size_t Colours(const Picture& pic, double x0, double y0, double x1, double y1) {
    std::set<int> seen;
    for (double y = y0; y < y1; y += 0.01)
        for (double x = x0; x < x1; x += 0.01) {
            const unsigned char* p = At(pic, x, y);
            seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    return seen.size();
}

enum class Card { None, Interstitial, Video };

// What a screenshot shows. Both cards have dark bands top and bottom (y grows downwards in the
// picture), over the scene's own buttons, which are hidden while a card is up.
Card CardIn(const std::string& file) {
    Picture p;
    if (!p.Load(file)) return Card::None;
    const bool bands = Near(p, 0.02, 0.03, 15, 18, 26, 10) && Near(p, 0.5, 0.91, 15, 18, 26, 10);
    const bool truck = Colours(p, 0.2, 0.3, 0.8, 0.75) >= 12;
    const bool bar = Near(p, 0.05, 0.92, 242, 160, 34, 40);
    if (truck && bar) return Card::Video;
    if (bands && truck) return Card::Interstitial;
    return Card::None;
}

// The consent window over the menu of a 1280 x 720 window, before it is answered. Its panel
// (820 x 420 in the middle) hides the menu: the bands around its text and buttons are the panel's
// own colour to 1 of 255, with nothing of the menu's buttons or labels showing through. Its backdrop
// dims the menu beside the panel so far that the menu's labels no longer read: the STATISTICS label
// stands at most 30 of 255 above its button. Empty when the window covers the menu so, else what
// is wrong.
std::string ConsentWindowProblem(const std::string& file) {
    Picture p;
    if (!p.Load(file)) return "no readable capture " + file;
    if (p.w != 1280 || p.h != 720) return "the window is not 1280 x 720";
    struct Box {
        int x0, y0, x1, y1;
    };
    const unsigned char panel[3] = {20, 26, 38}; // the authored 0.08, 0.1, 0.15
    int worst = 0;
    for (const Box& b : {Box{240, 160, 470, 295}, Box{240, 362, 1040, 425}, Box{240, 540, 1040, 565}})
        for (int y = b.y0; y < b.y1; ++y)
            for (int x = b.x0; x < b.x1; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, std::abs(p.At(x, y)[c] - panel[c]));
    double darkest = 255, brightest = 0;
    for (int y = 322; y < 345; ++y)
        for (int x = 90; x < 220; ++x) {
            const unsigned char* q = p.At(x, y);
            const double l = 0.299 * q[0] + 0.587 * q[1] + 0.114 * q[2];
            darkest = std::min(darkest, l);
            brightest = std::max(brightest, l);
        }
    std::printf(
        "advert_capture_check: consent panel off its colour by at most %d, menu label contrast %.0f\n", worst,
        brightest - darkest);
    if (worst > 1)
        return "the menu shows through the consent panel (off its colour by " + std::to_string(worst) + ")";
    if (brightest - darkest > 30) return "the menu's labels read through the consent window's backdrop";
    return "";
}

// Runs the game with screenshots at `frames`; the exit code.
int RunWithCaptures(std::vector<std::string> args, const std::vector<int>& frames,
                    const std::string& prefix) {
    for (int f : frames) {
        args.push_back("--capture");
        args.push_back(std::to_string(f) + ":" + prefix + std::to_string(f) + ".png");
    }
    return ih::test::RunProgram(args);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: advert_capture_check GAME OUT_DIR\n");
        return 2;
    }
    const std::string game = argv[1], out = argv[2];
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out + "/data");
    std::vector<int> frames;
    for (int f = 120; f <= 720; f += 20)
        frames.push_back(f);
    const int code =
        RunWithCaptures({game, "--fixed-step", "--scene", "ServicesDemo", "--autoplay", "--frames", "730",
                         "--data-dir", out + "/data", "--settings", "config/settings.example.json"},
                        frames, out + "/f");
    if (code == 3) {
        std::printf("advert_capture_check: skipped, no display\n");
        return kSkipped;
    }
    if (code != 0) {
        std::fprintf(stderr, "advert_capture_check: the game exited with %d\n", code);
        return 1;
    }
    int interstitial = -1, video = -1;
    for (int f : frames) {
        const Card card = CardIn(out + "/f" + std::to_string(f) + ".png");
        if (card == Card::Interstitial && interstitial < 0) interstitial = f;
        if (card == Card::Video && video < 0) video = f;
    }
    std::printf("advert_capture_check: interstitial at frame %d, rewarded video at frame %d\n", interstitial,
                video);
    if (interstitial < 0)
        std::fprintf(stderr, "advert_capture_check: no frame shows the interstitial card\n");
    if (video < 0) std::fprintf(stderr, "advert_capture_check: no frame shows the rewarded video card\n");
    if (interstitial < 0 || video < 0) return 1;

    // The real menu. The consent window shows from the menu's first frames (frame 60 looks at it); the answer
    // is tapped twice in case the first frame is early (a tap on a window already closed is only skipped).
    // Frames last 1/30 s whatever the machine's load (--fixed-step), so the video, loaded 2.5 s
    // after the answer, is ready by frame 165 and its 10 s outlast the frames captured after the tap.
    std::filesystem::create_directories(out + "/menu-data");
    const std::string script = out + "/coin.json";
    std::ofstream(script) << R"([{"frame": 90, "type": "click", "on": "DisagreeButton"},
 {"frame": 130, "type": "click", "on": "DisagreeButton"},
 {"frame": 330, "type": "click", "on": "CustomizeButton"},
 {"frame": 380, "type": "click", "on": "MoreCoinsButton"}])";
    constexpr int kConsentFrame = 60;
    const std::vector<int> menuFrames = {370, 400, 410, 420, 430};
    std::vector<int> captured = menuFrames;
    captured.push_back(kConsentFrame);
    if (const int c =
            RunWithCaptures({game, "--fixed-step", "--frames", "440", "--data-dir", out + "/menu-data",
                             "--settings", "config/settings.example.json", "--script", script},
                            captured, out + "/m");
        c != 0) {
        std::fprintf(stderr, "advert_capture_check: the menu run exited with %d\n", c);
        return 1;
    }
    if (const std::string problem = ConsentWindowProblem(out + "/m" + std::to_string(kConsentFrame) + ".png");
        !problem.empty()) {
        std::fprintf(stderr, "advert_capture_check: %s\n", problem.c_str());
        return 1;
    }
    int menuVideo = -1;
    for (int f : menuFrames) {
        const Card card = CardIn(out + "/m" + std::to_string(f) + ".png");
        if (f < 380 && card != Card::None) {
            std::fprintf(stderr, "advert_capture_check: an advert at frame %d, before the coin button\n", f);
            return 1;
        }
        if (card == Card::Video && menuVideo < 0) menuVideo = f;
    }
    std::printf("advert_capture_check: the menu's coin button brought the rewarded video up by frame %d\n",
                menuVideo);
    if (menuVideo < 0) {
        std::fprintf(stderr, "advert_capture_check: no frame after the menu's coin button shows the video\n");
        return 1;
    }
    return 0;
}
