// Runs the services demo windowed with --autoplay, screenshots a stretch of frames and checks that
// the house adverts really show: an interstitial card (dark bands, the scene's own buttons hidden,
// a truck drawn in the open middle) and a rewarded video with its orange progress bar.
// Exit 77 (skipped) when no display can be opened.
#include "../../support/RunProgram.h"
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

extern char** environ;

namespace {

constexpr int kSkipped = 77;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    const unsigned char* At(double fx, double fy) const {
        const int x = int(fx * (w - 1)), y = int(fy * (h - 1));
        return &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
    }
    bool Near(double fx, double fy, int r, int g, int b, int tolerance) const {
        const unsigned char* p = At(fx, fy);
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
               std::abs(p[2] - b) <= tolerance;
    }
    /// Distinct colours (5 bits a channel) in a box of fractions of the screen.
    size_t Colours(double x0, double y0, double x1, double y1) const {
        std::set<int> seen;
        for (double y = y0; y < y1; y += 0.01)
            for (double x = x0; x < x1; x += 0.01) {
                const unsigned char* p = At(x, y);
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        return seen.size();
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: advert_capture_check GAME OUT_DIR\n");
        return 2;
    }
    const std::string game = argv[1], out = argv[2];
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out + "/data");
    std::vector<std::string> args = {
        game,  "--scene",    "ServicesDemo", "--autoplay", "--frames",
        "730", "--data-dir", out + "/data",  "--settings", "config/settings.example.json"};
    std::vector<int> frames;
    for (int f = 120; f <= 720; f += 20) {
        frames.push_back(f);
        args.push_back("--capture");
        args.push_back(std::to_string(f) + ":" + out + "/f" + std::to_string(f) + ".png");
    }
    const int code = ih::test::RunProgram(args);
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
        Picture p;
        int n = 0;
        unsigned char* img = stbi_load((out + "/f" + std::to_string(f) + ".png").c_str(), &p.w, &p.h, &n, 3);
        if (!img) continue;
        p.px.assign(img, img + size_t(p.w) * size_t(p.h) * 3);
        stbi_image_free(img);
        // Both cards: the dark bands top and bottom (y grows downwards in the picture), over the
        // demo's own title and its log-in button, which are hidden while a card is up.
        const bool bands = p.Near(0.02, 0.03, 15, 18, 26, 10) && p.Near(0.5, 0.91, 15, 18, 26, 10);
        const bool truck = p.Colours(0.2, 0.3, 0.8, 0.75) >= 12;
        const bool bar = p.Near(0.05, 0.92, 242, 160, 34, 40);
        if (bands && truck && !bar && interstitial < 0) interstitial = f;
        if (truck && bar && video < 0) video = f;
    }
    std::printf("advert_capture_check: interstitial at frame %d, rewarded video at frame %d\n", interstitial,
                video);
    if (interstitial < 0)
        std::fprintf(stderr, "advert_capture_check: no frame shows the interstitial card\n");
    if (video < 0) std::fprintf(stderr, "advert_capture_check: no frame shows the rewarded video card\n");
    return interstitial >= 0 && video >= 0 ? 0 : 1;
}
