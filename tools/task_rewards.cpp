// `setuprewards`: the task sets' authoring operation. It fills every task's reward from its amount
// and writes the sets back to their files; play only reads the stored rewards.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "game/data/CurrentSessionTaskData.h"
#include "tools/ToolRegistry.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace ih {
namespace {

// Compares the "type" in each data file's raw JSON; an unreadable file is skipped silently here.
std::vector<std::string> AllTaskSets() {
    std::vector<std::string> names;
    for (const auto& [name, path] : AssetDatabase::Index("data"))
        if (auto j = AssetDatabase::ReadJson(path, nullptr);
            j && j->is_object() && j->value("type", "") == CurrentSessionTaskData::kTypeName)
            names.push_back(name);
    return names;
}

int Run(std::vector<std::string> names) {
    if (names.empty()) names = AllTaskSets();
    // Still empty after the search means there is nothing to work on. That is an error with exit
    // code 1, so that a wrong content root does not pass for success.
    if (names.empty()) {
        Debug::LogError("no CurrentSessionTaskData asset under " + AssetDatabase::root() + "/data");
        return 1;
    }
    int failures = 0;
    for (const std::string& name : names) {
        auto set = AssetDatabase::Load<CurrentSessionTaskData>(name);
        if (!set) {
            Debug::LogError(name + " is not a CurrentSessionTaskData");
            failures++;
            continue;
        }
        // The rewards are computed in memory and the set is saved each time, whether or not a
        // reward changed. A set that fails to load or save is counted and skipped, and the others
        // are still done.
        set->SetUpRewards();
        if (!AssetDatabase::SaveAsset(*set)) {
            Debug::LogError("could not write " + name + " to " + set->sourcePath());
            failures++;
            continue;
        }
        std::printf("%s: rewards of %zu tasks set\n", name.c_str(), set->tasks.size());
    }
    return failures ? 1 : 0;
}

[[maybe_unused]] const bool kSetUpRewards = tools::RegisterTool(
    {"setuprewards", "fill every task's reward of the task sets from its amount and save them",
     [](CLI::App& sub) {
         // Held by a shared pointer because parsing happens after this function returns, and the
         // returned function then reads the same list.
         auto names = std::make_shared<std::vector<std::string>>();
         sub.add_option("--set", *names, "CurrentSessionTaskData asset(s) to set up (default: every one)");
         return std::function<int()>([names] { return Run(*names); });
     }});

} // namespace
} // namespace ih
