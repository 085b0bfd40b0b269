// Plays the showroom in a window twice, with and without the click script, and checks that the
// script's clicks landed (the run report's click counts) and that the capture shows it: the
// clicked counter's button looks different between the two pictures, while an untouched button
// looks the same. Exit 77 (skipped) when no display can be opened.
#include "../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;
constexpr const char* kCounted = "CountButton";    // its label shows its presses
constexpr const char* kControl = "DisabledButton"; // never changes

int Fail(const std::string& why) {
    std::fprintf(stderr, "showroom_click_check: %s\n", why.c_str());
    return 1;
}

// A missing or malformed file gives a discarded value instead of an exception. It is neither an
// object nor an array and contains no keys, so the callers' own checks catch it.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

using ih::test::Picture;

// Report rectangles are screen pixels from the bottom-left corner; pictures have rows from the top.
struct Box {
    // Half-open: x1 and y1 are the first column and row outside the box.
    int x0, y0, x1, y1;
};
// Finds a button by name in a run report and gives its area in picture pixels. False means no such
// button, or one too small to leave any area; `clicks` is -1 when the button carries no count.
bool BoxOf(const nlohmann::json& report, const std::string& name, int height, Box& b, int& clicks) {
    if (!report.contains("ui")) return false;
    for (const auto& e : report["ui"]["buttons"])
        if (e.value("name", "") == name) {
            float x = e["rect"][0], y = e["rect"][1], w = e["rect"][2], h = e["rect"][3];
            // Turns the rectangle upside down and trims 2 pixels from each side to keep clear of
            // the edges. In a picture 720 high, y = 100 and h = 40 give rows 582 up to, but not
            // including, 618.
            b = {int(x) + 2, height - int(y + h) + 2, int(x + w) - 2, height - int(y) - 2};
            clicks = e.value("clicks", -1);
            return b.x1 > b.x0 && b.y1 > b.y0;
        }
    return false;
}

// Counts the pixels in the box where at least one colour channel differs by more than 64 of 255.
// Channel differences of 10, 70 and 5 count as one pixel; 60, 60 and 60 count as none, so slight
// shading changes are ignored.
int DifferingPixels(const Picture& a, const Picture& b, const Box& box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c])));
            n += d > 64;
        }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: showroom_click_check GAME SCRIPT OUT_DIR\n");
        return 2;
    }
    std::string game = argv[1], script = argv[2], dir = argv[3];
    std::map<std::string, int> scripted; // clicks the script makes, by object name
    nlohmann::json steps = ReadJson(script);
    // A script is either a bare list of steps or an object holding them under "events". An
    // unreadable file is neither and is refused on the next line.
    if (steps.is_object()) steps = steps.value("events", nlohmann::json::array());
    if (!steps.is_array()) return Fail("cannot read the script " + script);
    // Repeated clicks on one object add up, as a new map entry starts at 0. Clicks without an "on"
    // name are left out.
    for (const auto& s : steps)
        if (s.value("type", "") == "click" && s.contains("on")) scripted[s["on"].get<std::string>()]++;

    const std::string clickedPng = dir + "/showroom_clicked.png", idlePng = dir + "/showroom_idle.png";
    const std::string clickedJson = dir + "/showroom_clicked.json", idleJson = dir + "/showroom_idle.json";
    // Old pictures and reports go first, so a run that writes nothing cannot pass on the strength
    // of an earlier run's files.
    for (const std::string& f : {clickedPng, idlePng, clickedJson, idleJson})
        std::remove(f.c_str());
    // Both runs use the same scene, length and capture frame; only the script differs, so
    // differences in the pictures can be put down to it.
    int code = ih::test::RunProgram({game, "--scene", "Showroom", "--script", script, "--frames", "120",
                                     "--capture", "100:" + clickedPng, "--report", clickedJson});
    // Exit code 3 counts as having no display only here. Once the first run has worked, any
    // non-zero code from the second is a failure.
    if (code == 3) {
        std::printf("showroom_click_check: skipped, no display\n");
        return kSkipped;
    }
    if (code != 0) return Fail("the scripted run exited with " + std::to_string(code));
    if (ih::test::RunProgram({game, "--scene", "Showroom", "--frames", "120", "--capture", "100:" + idlePng,
                              "--report", idleJson}) != 0)
        return Fail("the run without script failed");

    Picture clicked, idle;
    if (!clicked.Load(clickedPng) || !idle.Load(idlePng)) return Fail("no readable captures in " + dir);
    if (clicked.w != idle.w || clicked.h != idle.h) return Fail("the two captures differ in size");
    std::set<int> colours;
    // Samples every seventh pixel and keeps the top 5 bits of each channel, so near-identical
    // shades fall together. A plain or empty picture then yields far fewer than 64 colours.
    for (size_t i = 0; i + 2 < clicked.px.size(); i += 3 * 7)
        colours.insert(clicked.px[i] >> 3 << 10 | clicked.px[i + 1] >> 3 << 5 | clicked.px[i + 2] >> 3);
    if (colours.size() < 64) return Fail("the capture is blank or nearly so");

    nlohmann::json clickedReport = ReadJson(clickedJson), idleReport = ReadJson(idleJson);
    if (!clickedReport.contains("ui") || !idleReport.contains("ui"))
        return Fail("the run reports have no ui section");
    for (const auto& [name, want] : scripted) {
        Box b;
        int got = -1;
        // A button must have been clicked exactly as often as scripted; names that give no button
        // box are looked up among the toggles below.
        if (BoxOf(clickedReport, name, clicked.h, b, got)) {
            if (got != want)
                return Fail(name + " was clicked " + std::to_string(got) + " times, the script clicks it " +
                            std::to_string(want));
            continue;
        }
        // Toggles flip once per click.
        int flips = -1;
        // `flips` stays -1 unless both reports list the toggle. Otherwise it is 1 if the state
        // differs between the runs and 0 if not.
        for (const auto& t : clickedReport["ui"].value("toggles", nlohmann::json::array()))
            for (const auto& u : idleReport["ui"].value("toggles", nlohmann::json::array()))
                if (t.value("name", "") == name && u.value("name", "") == name)
                    flips = t.value("isOn", false) != u.value("isOn", false);
        // Only odd counts leave a toggle changed: three clicks must give 1, two must give 0.
        if (flips >= 0 && flips != want % 2) return Fail(name + " did not follow the script's clicks");
    }
    Box counted, control;
    int idleClicks = -1, unused = 0;
    // Both boxes come from the idle report and are used on both pictures, which relies on the
    // buttons staying in place.
    if (!BoxOf(idleReport, kCounted, idle.h, counted, idleClicks) ||
        !BoxOf(idleReport, kControl, idle.h, control, unused))
        return Fail("the run without script reports no " + std::string(kCounted) + " or " + kControl);
    if (idleClicks != 0) return Fail(std::string(kCounted) + " was clicked without a script");
    int changed = DifferingPixels(clicked, idle, counted), still = DifferingPixels(clicked, idle, control);
    std::printf("showroom_click_check: %dx%d, %s: %d pixels changed, %s: %d\n", clicked.w, clicked.h,
                kCounted, changed, kControl, still);
    // The two limits sit apart on purpose of the comparison: a new label must change at least 15
    // pixels, while the untouched button may differ in up to 3.
    if (changed < 15) return Fail("the clicked counter looks the same in both captures");
    if (still > 3)
        return Fail("an untouched button changed between the captures; the comparison is unreliable");
    return 0;
}
