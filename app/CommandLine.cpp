#include "app/CommandLine.h"

#include "engine/core/RunReport.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace ih {
namespace {

std::string Flag(const char* flag, const std::string& message) {
    return std::string(flag) + ": " + message;
}

// FRAME:FILE with FRAME a whole frame number from 1 (the first frame of the run) to the last one.
std::optional<std::string> ReadCapture(const std::string& text, const AppOptions& o, bool framesGiven,
                                       RunOptions& run) {
    size_t colon = text.find(':');
    if (colon == std::string::npos) return Flag("--capture", "expects FRAME:FILE, got \"" + text + "\"");
    int64_t frame = 0;
    const char* first = text.data();
    const char* last = first + colon;
    auto [end, ec] = std::from_chars(first, last, frame);
    if (colon == 0 || ec == std::errc::invalid_argument || end != last)
        return Flag("--capture", "FRAME must be a whole number, got \"" + text.substr(0, colon) + "\"");
    if (ec == std::errc::result_out_of_range || frame < 1)
        return Flag("--capture", "frame " + text.substr(0, colon) + " is out of range (frames count from 1)");
    if (framesGiven && frame > o.frames)
        return Flag("--capture", "frame " + std::to_string(frame) +
                                     " comes after the last frame of the run (" + std::to_string(o.frames) +
                                     ")");
    std::string file = text.substr(colon + 1);
    if (file.empty()) return Flag("--capture", "no FILE after \"" + text.substr(0, colon + 1) + "\"");
    run.captures.emplace_back(frame, std::move(file));
    return std::nullopt;
}

std::optional<std::string> CheckScript(const std::string& path) {
    if (path.empty()) return Flag("--script", "no file named");
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status)) return Flag("--script", path + " does not exist");
    if (fs::is_directory(status)) return Flag("--script", path + " is a folder, not a script file");
    if (!fs::is_regular_file(status)) return Flag("--script", path + " is not a regular file");
    if (!std::ifstream(path)) return Flag("--script", path + " cannot be read");
    return std::nullopt;
}

} // namespace

std::optional<std::string> CheckCommandLine(const AppOptions& o, const ParsedFlags& flags, RunOptions& run) {
    if (flags.framesGiven && o.frames < 0)
        return Flag("--frames", "must be 0 or more, got " + std::to_string(o.frames));
    // NaN fails every comparison, so the test is written to let only finite values of 0 or more by.
    if (flags.secondsGiven && !(std::isfinite(o.seconds) && o.seconds >= 0))
        return Flag("--seconds", "must be a finite number of seconds, 0 or more");
    std::error_code ec;
    if (flags.dataDirGiven) {
        // An empty folder name would silently fall back to the player's real save folder.
        if (o.dataDir.empty()) return Flag("--data-dir", "the folder name is empty");
        if (fs::exists(o.dataDir, ec) && !fs::is_directory(o.dataDir, ec))
            return Flag("--data-dir", o.dataDir + " is a file, not a folder");
    }
    if (!o.assetsDir.empty() && !fs::is_directory(o.assetsDir, ec))
        return Flag("--assets", o.assetsDir + " is no folder");
    // Found at the end of a long run, a report that cannot be written would waste the run.
    for (auto [flag, path] : {std::pair{"--report", &o.reportPath}, std::pair{"--log", &o.logPath}})
        if (!path->empty() && fs::is_directory(*path, ec))
            return Flag(flag, *path + " is a folder, not a file");
    if (flags.scriptGiven)
        if (auto error = CheckScript(run.scriptPath)) return error;
    run.captures.clear();
    for (const std::string& c : flags.captures)
        if (auto error = ReadCapture(c, o, flags.framesGiven, run)) return error;
    return std::nullopt;
}

} // namespace ih
