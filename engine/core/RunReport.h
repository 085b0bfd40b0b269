#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace ih {

/// Sections that modules add to the --report JSON (e.g. "session", "range").
class RunReport {
public:
    /// `fill` is called once when the report is written; it returns the section's value.
    static void SetSection(const std::string& name, std::function<nlohmann::json()> fill);
    static void RemoveSection(const std::string& name);
    /// Adds every section to `report`.
    static void FillSections(nlohmann::json& report);
};

/// Command-line options of this run that engine modules read (script, autoplay, captures).
struct RunOptions {
    bool headless = false;
    bool autoplay = false;
    std::string scriptPath;
    std::vector<std::pair<int64_t, std::string>> captures; // frame, PNG path
    static RunOptions& Get() {
        static RunOptions o;
        return o;
    }
};

} // namespace ih
