// The feedback form in a window: the scripted menu run opens it from the settings, fills it in and
// presses Send with no mail server set up. The capture before Send shows the form (the green Send
// button, the filled mail field); the capture after shows the message window over it with the mail
// client's reason. Exit 77 (skipped) when no display can be opened.
#include "../support/RunProgram.h"
#include "tests/support/Picture.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSkipped = 77;

int Fail(const std::string& why) {
    std::fprintf(stderr, "feedback_capture_check: %s\n", why.c_str());
    return 1;
}

using ih::test::Picture;

/// Share of the pixels of a report rectangle (bottom-left origin) within `tolerance` of a colour.
double Share(const Picture& pic, const nlohmann::json& rect, int r, int g, int b, int tolerance) {
    const int w = pic.w, h = pic.h;
    const int x0 = int(rect[0].get<float>()) + 4, x1 = int(rect[0].get<float>() + rect[2].get<float>()) - 4;
    const int y1 = h - int(rect[1].get<float>()) - 4,
              y0 = h - int(rect[1].get<float>() + rect[3].get<float>()) + 4;
    int hits = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
            const uint8_t* p = pic.At(x, y);
            hits += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
                    std::abs(p[2] - b) <= tolerance;
            all++;
        }
    return all ? double(hits) / all : 0;
}

const nlohmann::json* Find(const nlohmann::json& list, const std::string& name) {
    for (const auto& e : list)
        if (e.value("name", "") == name) return &e;
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Fail("usage: feedback_capture_check GAME SCRIPT OUT_DIR");
    const std::string game = argv[1], script = argv[2], dir = argv[3];
    const std::string before = dir + "/feedback_form.png", after = dir + "/feedback_message.png",
                      report = dir + "/feedback_capture.json", settings = dir + "/feedback_settings.json",
                      data = dir + "/feedback_data";
    std::system(("rm -rf '" + data + "'").c_str());
    std::ofstream(settings) << R"({"mail": {"host": ""}})";
    int code = ih::test::RunProgram({game, "--settings", settings, "--data-dir", data, "--script", script,
                                     "--frames", "160", "--capture", "105:" + before, "--capture",
                                     "150:" + after, "--report", report});
    if (code == 3) {
        std::printf("feedback_capture_check: skipped, no display\n");
        return kSkipped;
    }
    if (code != 0) return Fail("the windowed run exited with " + std::to_string(code));
    std::ifstream in(report);
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    if (r.is_discarded() || !r.contains("ui")) return Fail("no report with a ui section");
    const nlohmann::json* send = Find(r["ui"]["buttons"], "FeedbackSendButton");
    const nlohmann::json* mail = Find(r["ui"]["inputFields"], "FeedbackMailField");
    if (!send || !mail) return Fail("the report lists no Send button or mail field");
    if (mail->value("text", "") != "e2e.player@example.com")
        return Fail("the mail field holds " + mail->dump());
    std::string shown;
    for (const auto& t : r["ui"]["texts"])
        if (t.value("path", "") == "WarningWindow/Message") shown = t.value("text", "");
    if (shown.find("mail.host") == std::string::npos)
        return Fail("the message window shows \"" + shown + "\"");

    Picture form, message;
    if (!form.Load(before) || !message.Load(after)) return Fail("no readable captures in " + dir);
    // The Send button's authored green (0.18, 0.55, 0.3), then dimmed under the message window.
    const double green = Share(form, (*send)["rect"], 46, 140, 77, 24);
    const double greenAfter = Share(message, (*send)["rect"], 46, 140, 77, 24);
    std::printf(
        "feedback_capture_check: %dx%d, Send button green %.0f%% with the form, %.0f%% under the message\n",
        form.w, form.h, green * 100, greenAfter * 100);
    if (green < 0.6) return Fail("the form's Send button is not green in the capture");
    if (greenAfter > 0.2) return Fail("the message window does not cover the form");
    return 0;
}
