// Runs the showroom and the chase windowed twice each, on a desktop OpenGL 3.3 context and with
// --gles on an OpenGL ES 3.0 one (Mesa held to 3.0), with fixed 1/30 s frames and the same seed, GL errors
// checked after every pass, and compares the two: the ES run's report names an ES context and the desktop
// run's a desktop one, neither saw a GL error or logged an error line, both drew the same scene
// (same draw calls, triangles, instances and particles), and the captured frames match up to the
// small differences of shader precision. Exit 77 (skipped) when no display can be opened.
#include "../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kSkipped = 77;
// A pixel differs when one of its channels is off by more than this (of 255).
constexpr int kPixelTolerance = 24;
// On Mesa's llvmpipe both contexts draw the same bytes (mean 0, no pixel differs). A GPU computing
// mediump where the desktop does highp leaves edge pixels apart: moving the shadow comparison's
// bias from 0.0015 to 0.0025 on ES alone gave means of 0.009-0.047 and 0.01-0.09 % of the pixels
// differing, which these limits let by; a gamma of 1.1 on the ES frame alone (far less than an sRGB
// encoding too many) gave means of 4.0-5.6 and fails them.
constexpr double kMeanLimit = 0.25;       // mean absolute difference per channel (of 255)
constexpr double kDifferingLimit = 0.002; // share of the pixels that differ

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<int> frames; // captured; the last one ends the run
};

const Case kCases[] = {
    {"showroom", {"--scene", "Showroom", "--seed", "1"}, {45, 90}},
    {"chase", {"--scene", "GeneralGameState", "--autoplay", "--seed", "3"}, {300, 535, 900}},
};

using ih::test::Picture;

struct Run {
    int code = -1;
    nlohmann::json report;
    std::string dir;
};

std::vector<std::string> failures;
void Fail(const std::string& why) {
    std::fprintf(stderr, "gles_capture_check: FAIL %s\n", why.c_str());
    failures.push_back(why);
}

Run RunGame(const std::string& game, const Case& c, const std::string& out, bool gles) {
    Run r;
    r.dir = out + "/" + c.name + (gles ? "_gles" : "_gl");
    fs::remove_all(r.dir);
    fs::create_directories(r.dir + "/data"); // a fresh player for both runs
    std::vector<std::string> args{game};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(),
                {"--fixed-step", "--frames", std::to_string(c.frames.back()), "--data-dir", r.dir + "/data",
                 "--report", r.dir + "/report.json", "--log", r.dir + "/log.txt"});
    if (gles) args.push_back("--gles");
    for (int f : c.frames)
        args.insert(args.end(),
                    {"--capture", std::to_string(f) + ":" + r.dir + "/" + std::to_string(f) + ".png"});
    r.code = ih::test::RunProgram(args);
    std::ifstream in(r.dir + "/report.json");
    if (in) r.report = nlohmann::json::parse(in, nullptr, false);
    return r;
}

std::string Text(const nlohmann::json& j, const char* section, const char* key) {
    if (!j.is_object() || !j.contains(section) || !j[section].contains(key) || !j[section][key].is_string())
        return "";
    return j[section][key].get<std::string>();
}

int64_t Number(const nlohmann::json& j, const char* section, const char* key) {
    if (!j.is_object() || !j.contains(section) || !j[section].contains(key) || !j[section][key].is_number())
        return -1;
    return j[section][key].get<int64_t>();
}

void CheckReports(const Case& c, const Run& gl, const Run& es) {
    const std::string name = c.name;
    const std::string esApi = Text(es.report, "render", "api"),
                      esVersion = Text(es.report, "render", "gl_version");
    const std::string glApi = Text(gl.report, "render", "api"),
                      glVersion = Text(gl.report, "render", "gl_version");
    std::printf("gles_capture_check: %s: desktop \"%s\" (%s), ES \"%s\" (%s) on %s\n", c.name, glApi.c_str(),
                glVersion.c_str(), esApi.c_str(), esVersion.c_str(),
                Text(es.report, "render", "gl_renderer").c_str());
    // An ES context's GL_VERSION begins with "OpenGL ES "; a desktop one's never does.
    if (esApi != "OpenGL ES 3.0" || esVersion.rfind("OpenGL ES ", 0) != 0)
        Fail(name + ": the --gles run did not draw on an OpenGL ES context");
    if (esVersion.find("Mesa") != std::string::npos && esVersion.rfind("OpenGL ES 3.0 ", 0) != 0)
        Fail(name + ": Mesa's ES context was not held to 3.0");
    if (glApi != "OpenGL 3.3 core" || glVersion.empty() || glVersion.rfind("OpenGL ES", 0) == 0)
        Fail(name + ": the desktop run did not draw on a desktop OpenGL context");
    for (const Run* r : {&gl, &es}) {
        const std::string which = name + (r == &es ? " (ES)" : " (desktop)");
        if (!r->report.contains("render") || r->report["render"].value("gl_checks", false) != true)
            Fail(which + ": GL errors were not checked");
        if (Number(r->report, "render", "gl_errors") != 0)
            Fail(which + ": " + std::to_string(Number(r->report, "render", "gl_errors")) +
                 " GL errors (see " + r->dir + "/log.txt)");
        if (Number(r->report, "log", "error") != 0) Fail(which + ": error lines in " + r->dir + "/log.txt");
    }
    // A fall-back (multisampling refused, shadows off) shows as a warning and a different figure.
    for (const char* key :
         {"msaa", "draw_calls", "shadow_draw_calls", "triangles", "mesh_instances", "particles"})
        if (Number(gl.report, "render", key) != Number(es.report, "render", key))
            Fail(name + ": render." + key + " is " + std::to_string(Number(es.report, "render", key)) +
                 " on ES but " + std::to_string(Number(gl.report, "render", key)) + " on desktop GL");
    // The multisampled target with its resolving blit and the shadow map are the parts of the ES
    // path most unlike desktop GL; a run without them would prove little.
    if (Number(es.report, "render", "msaa") < 2 || Number(es.report, "render", "shadow_draw_calls") < 1)
        Fail(name + ": the ES run drew without multisampling or shadows");
    if (Number(gl.report, "log", "warning") != Number(es.report, "log", "warning"))
        Fail(name + ": the ES run logged other warnings than the desktop run (see " + es.dir + "/log.txt)");
}

void ComparePictures(const Case& c, const Run& gl, const Run& es) {
    for (int f : c.frames) {
        const std::string what = std::string(c.name) + " frame " + std::to_string(f);
        Picture a, b;
        if (!a.Load(gl.dir + "/" + std::to_string(f) + ".png") ||
            !b.Load(es.dir + "/" + std::to_string(f) + ".png")) {
            Fail(what + ": a capture is missing");
            continue;
        }
        if (a.w != b.w || a.h != b.h) {
            Fail(what + ": the captures differ in size");
            continue;
        }
        // Two blank frames would match perfectly.
        std::set<int> colours;
        for (size_t i = 0; i + 2 < b.px.size(); i += 3 * 7)
            colours.insert(b.px[i] >> 3 << 10 | b.px[i + 1] >> 3 << 5 | b.px[i + 2] >> 3);
        double sum = 0;
        int64_t differing = 0;
        int largest = 0;
        for (size_t p = 0; p < a.px.size(); p += 3) {
            int worst = 0;
            for (size_t k = 0; k < 3; ++k) {
                const int d = std::abs(int(a.px[p + k]) - int(b.px[p + k]));
                sum += d;
                worst = std::max(worst, d);
            }
            largest = std::max(largest, worst);
            if (worst > kPixelTolerance) differing++;
        }
        const double pixels = double(a.w) * double(a.h);
        const double mean = sum / (pixels * 3);
        std::printf("gles_capture_check: %s: %zu colours; mean |difference| %.4f of 255, %lld of %.0f pixels "
                    "(%.4f%%) differ by more than %d, largest %d\n",
                    what.c_str(), colours.size(), mean, static_cast<long long>(differing), pixels,
                    100.0 * double(differing) / pixels, kPixelTolerance, largest);
        if (colours.size() < 64) Fail(what + ": the ES capture is blank or nearly so");
        if (mean > kMeanLimit) Fail(what + ": the ES picture is too far from the desktop one on average");
        if (double(differing) > kDifferingLimit * pixels) Fail(what + ": too many pixels differ");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gles_capture_check GAME OUT_DIR\n");
        return 2;
    }
    const std::string game = argv[1], out = argv[2];
    setenv("IRONHAUL_RENDER_GLCHECKS", "1", 1);
    // Mesa offers ES 3.2; held to 3.0, anything the renderer took from 3.1 or 3.2 fails.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
    setenv("IRONHAUL_RENDER_MSAA", "4", 1);
    setenv("IRONHAUL_RENDER_SHADOWS", "true", 1);
    for (const Case& c : kCases) {
        const Run gl = RunGame(game, c, out, false);
        if (gl.code == 3) {
            std::printf("gles_capture_check: skipped, no display\n");
            return kSkipped;
        }
        const Run es = RunGame(game, c, out, true);
        // With a display there, an ES run that cannot draw is a failure, never a skip.
        if (gl.code != 0 || es.code != 0) {
            Fail(std::string(c.name) + ": the runs exited with " + std::to_string(gl.code) +
                 " (desktop) and " + std::to_string(es.code) + " (ES)");
            continue;
        }
        CheckReports(c, gl, es);
        ComparePictures(c, gl, es);
    }
    return failures.empty() ? 0 : 1;
}
