/*
 * Keeps a map from section name to callback and runs the callbacks only when a report is filled,
 * in name order.
 */
#include "engine/core/RunReport.h"

#include <map>

namespace ih {
namespace {
std::map<std::string, std::function<nlohmann::json()>>& Sections() {
    static std::map<std::string, std::function<nlohmann::json()>> s;
    return s;
}
} // namespace

void RunReport::SetSection(const std::string& name, std::function<nlohmann::json()> fill) {
    // Registering a name again replaces its earlier callback.
    Sections()[name] = std::move(fill);
}
void RunReport::RemoveSection(const std::string& name) { Sections().erase(name); }
void RunReport::FillSections(nlohmann::json& report) {
    for (auto& [k, f] : Sections()) report[k] = f();
}

} // namespace ih
