// Runs the game windowed on a scene with a screenshot, then checks the picture: it is not blank,
// and where the floor must be (the bottom middle of the screen) it shows the floor's authored
// colour, lit. Exit 77 (skipped) when no display can be opened.
#include "../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;

int Fail(const std::string& why) {
    std::fprintf(stderr, "capture_check: %s\n", why.c_str());
    return 1;
}

// The colour of the MeshRenderer on the scene's root object `name`, and the scene's ambient.
bool ReadScene(const std::string& path, const std::string& name, float floor[3], float ambient[3]) {
    std::ifstream in(path);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("objects")) return false;
    bool found = false;
    for (const auto& o : doc["objects"])
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (o.value("name", "") == name && c.value("type", "") == "MeshRenderer" && c.contains("color")) {
                for (int i = 0; i < 3; ++i)
                    floor[i] = c["color"][size_t(i)].get<float>();
                found = true;
            }
            if (c.value("type", "") == "RenderSettings" && c.contains("ambientLight"))
                for (int i = 0; i < 3; ++i)
                    ambient[i] = c["ambientLight"][size_t(i)].get<float>();
        }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: capture_check GAME SCENE_FILE FLOOR_OBJECT FRAMES:CAPTURE_FRAME PNG\n");
        return 2;
    }
    std::string game = argv[1], sceneFile = argv[2], floorName = argv[3], frames = argv[4], png = argv[5];
    std::string scene = sceneFile.substr(sceneFile.find_last_of('/') + 1);
    scene = scene.substr(0, scene.rfind('.'));
    std::string total = frames.substr(0, frames.find(':')), at = frames.substr(frames.find(':') + 1);
    std::remove(png.c_str());

    int code = ih::test::RunProgram({game, "--scene", scene, "--frames", total, "--capture", at + ":" + png});
    if (code == 3) {
        std::printf("capture_check: skipped, no display\n");
        return kSkipped;
    }
    if (code != 0) return Fail("the game exited with " + std::to_string(code));

    ih::test::Picture picture;
    if (!picture.Load(png)) return Fail("no readable PNG at " + png);
    const int w = picture.w, h = picture.h;

    // Not blank: many distinct colours and real contrast.
    std::set<int> colours;
    double sum = 0, sum2 = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            const uint8_t* p = picture.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            double l = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            sum += l;
            sum2 += l * l;
        }
    double count = double((w / 2) * (h / 2));
    double sd = std::sqrt(std::max(0.0, sum2 / count - (sum / count) * (sum / count)));
    std::printf("capture_check: %dx%d, %zu colours, luminance sd %.1f\n", w, h, colours.size(), sd);
    if (colours.size() < 64 || sd < 12) return Fail("the picture is blank or nearly so");

    // The floor: in the bottom middle of the screen, the floor's hue, brighter than ambient light
    // alone would make it.
    float floor[3] = {0, 0, 0}, ambient[3] = {0.38f, 0.4f, 0.45f};
    if (!ReadScene(sceneFile, floorName, floor, ambient))
        return Fail("no object " + floorName + " in " + sceneFile);
    float fs = floor[0] + floor[1] + floor[2];
    int matching = 0, total_ = 0;
    double mean[3] = {0, 0, 0};
    for (int y = int(h * 0.88); y < int(h * 0.97); ++y)
        for (int x = int(w * 0.40); x < int(w * 0.60); ++x) {
            const uint8_t* p = picture.At(x, y);
            float c[3] = {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f}, s = c[0] + c[1] + c[2];
            for (int i = 0; i < 3; ++i)
                mean[i] += c[i];
            total_++;
            if (s < 1e-3f) continue;
            bool hue = true;
            for (int i = 0; i < 3; ++i)
                hue = hue && std::fabs(c[i] / s - floor[i] / fs) < 0.015f;
            float ambientOnly = 0;
            for (int i = 0; i < 3; ++i)
                ambientOnly += floor[i] * ambient[i];
            if (hue && s > ambientOnly * 1.15f && s < fs * 1.6f) matching++;
        }
    std::printf(
        "capture_check: floor region mean %.3f %.3f %.3f (authored %.3f %.3f %.3f), %d of %d pixels match\n",
        mean[0] / total_, mean[1] / total_, mean[2] / total_, floor[0], floor[1], floor[2], matching, total_);
    if (matching < total_ * 7 / 10) return Fail("the floor does not show its lit colour where the floor is");
    return 0;
}
