// A seeded headless chase with the bot, paused by Escape at frame 600 and resumed by Escape at
// frame 900, against the same chase without the presses: the session time is 10 s shorter, and
// run 300 frames longer the paused chase reaches exactly the state of the plain one (session
// figures, enemies, road events and the bot's own counts).
#include "../support/RunProgram.h"
#include <nlohmann/json.hpp>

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

// Returns 1 so that main can report and leave in one statement with `return Fail(...)`.
int Fail(const std::string& why) {
    std::fprintf(stderr, "pause_check: %s\n", why.c_str());
    return 1;
}

// Runs the game once, with files named after `name` so the runs don't overwrite one another. False
// means a non-zero exit, a report that does not parse, or one without a "session" section.
bool Chase(const std::string& game, const fs::path& dir, const std::string& name, int frames,
           const std::string& script, nlohmann::json& report) {
    fs::path data = dir / (name + "-data"), out = dir / (name + ".json");
    // Data left by an earlier run of the same name is dropped first, so it cannot make one chase
    // start differently from another.
    fs::remove_all(data);
    std::vector<std::string> args{game,         "--headless",  "--seed",
                                  "11",         "--scene",     "GeneralGameState",
                                  "--autoplay", "--frames",    std::to_string(frames),
                                  "--data-dir", data.string(), "--report",
                                  out.string()};
    if (!script.empty()) {
        args.push_back("--script");
        args.push_back(script);
    }
    if (ih::test::RunProgram(args) != 0) return false;
    std::ifstream in(out);
    // With exceptions turned off, a missing or broken report yields a discarded value, which the
    // next line turns into false.
    report = nlohmann::json::parse(in, nullptr, false);
    return !report.is_discarded() && report.contains("session");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Fail("usage: pause_check GAME WORK_DIR");
    const std::string game = argv[1];
    const fs::path dir = argv[2];
    fs::create_directories(dir);
    const fs::path script = dir / "escape_600_900.json";
    // The stream is a temporary: it is flushed and closed at the end of this statement, before any
    // run reads the script.
    std::ofstream(script) << R"([{"frame": 600, "type": "key", "key": "Escape"},
                               {"frame": 900, "type": "key", "key": "Escape"}])";
    nlohmann::json plain, paused, pausedLonger;
    if (!Chase(game, dir, "plain", 3000, "", plain)) return Fail("the plain chase did not run");
    if (!Chase(game, dir, "paused", 3000, script.string(), paused))
        return Fail("the paused chase did not run");
    // 3300 frames less the 300 paused ones leave 3000 frames of play, as many as the plain chase
    // has.
    if (!Chase(game, dir, "paused-longer", 3300, script.string(), pausedLonger))
        return Fail("the longer paused chase did not run");

    const int plainTime = plain["session"]["traveledTime"].get<int>();
    const int pausedTime = paused["session"]["traveledTime"].get<int>();
    std::printf("session time: %d s plain, %d s with the pause\n", plainTime, pausedTime);
    // Both times are whole seconds, so rounding can move the difference by one: 9, 10 and 11 pass.
    if (std::abs(plainTime - pausedTime - 10) > 1)
        return Fail("the pause should take 10 s (+-1) off the session time, took " +
                    std::to_string(plainTime - pausedTime));
    if (paused["pause"]["pauses"] != 1 || paused["pause"]["paused"] != false)
        return Fail("the report should show one pause, resumed: " + paused["pause"].dump());
    // These times are fractional, so here the 10 s has to come out almost exactly.
    if (std::abs(paused["seconds"].get<double>() - (plain["seconds"].get<double>() - 10)) > 1e-6)
        return Fail("game time should stand still for the 300 paused frames");
    // Two chases that never got going would match as well, so the plain one must have covered some
    // distance for the comparison to mean anything.
    if (plain["session"]["traveledDistance"].get<int>() <= 100) return Fail("the plain chase barely drove");
    // Whole sections are compared, so a single differing field fails the check, and both dumps are
    // printed to show which.
    for (const char* section : {"session", "autoplay"})
        if (plain[section] != pausedLonger[section])
            return Fail(std::string("shifted by the pause, the ") + section +
                        " should match the plain run:\n  " + plain[section].dump() + "\n  " +
                        pausedLonger[section].dump());
    if (plain["live_objects"] != pausedLonger["live_objects"])
        return Fail("the live objects should match after the shift");
    std::printf("pause_check: shifted by 300 frames the paused chase matches the plain one\n");
    return 0;
}
