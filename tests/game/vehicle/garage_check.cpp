// Runs the garage headless for ten seconds and checks its report: every body with every fire point
// set up, still upright, faster than 20 km/h, and nothing logged as an error on the way.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

int main(int argc, char** argv) {
    // The count of 3 includes the program's own name. Exit code 2 sets wrong usage apart from a
    // failed check, which returns 1.
    if (argc != 3) {
        std::cerr << "usage: garage_check <ironhaul> <report.json>\n";
        return 2;
    }
    const std::string report = argv[2];
    // An old report must go first, or a run that writes nothing could be judged by it.
    std::remove(report.c_str());
    const std::string command =
        std::string("\"") + argv[1] + "\" --headless --scene Garage --seconds 10 --report \"" + report + "\"";
    if (int rc = std::system(command.c_str()); rc != 0) {
        std::cerr << "the garage run failed: " << rc << "\n";
        return 1;
    }
    std::ifstream in(report);
    // With exceptions switched off, a missing or broken file gives a discarded value, which the
    // next test turns into a message.
    nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
    if (r.is_discarded() || !r.contains("garage")) {
        std::cerr << "no garage section in " << report << "\n";
        return 1;
    }
    int failures = 0;
    // Counts instead of stopping, so one run lists every failing combination.
    auto fail = [&](const std::string& what) {
        std::cerr << what << "\n";
        ++failures;
    };
    // The default of -1 makes an absent error count fail as well.
    if (r["log"].value("error", -1) != 0) fail("errors were logged: " + r["log"].dump());
    const nlohmann::json& garage = r["garage"];
    if (garage.size() != 64) fail("expected 64 combinations, got " + std::to_string(garage.size()));
    std::set<std::string> seen;
    for (const nlohmann::json& e : garage) {
        const std::string name = e.value("truck", "?") + " " + e.value("firePointType", "?");
        // Together with the size check this shows 64 different pairs.
        if (!seen.insert(name).second) fail(name + " appears twice");
        if (!e.value("setUp", false)) fail(name + " was not set up");
        if (!e.value("upright", false)) fail(name + " tipped beyond the clamp: " + e.dump());
        // A missing speed reads as 0 and fails, as does exactly 20.
        if (!(e.value("speed_kmh", 0.0) > 20.0)) fail(name + " too slow: " + e.dump());
    }
    if (failures == 0)
        std::cout << "garage: " << garage.size() << " combinations upright and above 20 km/h\n";
    return failures == 0 ? 0 : 1;
}
