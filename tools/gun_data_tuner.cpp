// The gun data tuner's two design-time operations, `setupdatas` and `setupdataRETURNER`: they fill
// gun data assets and returner lists and write them back to their files.
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "game/data/GunDataTuner.h"
#include "tools/ToolRegistry.h"

#include <cstdio>

namespace ih {
namespace {

// Every tuner asset, by name (when none are named on the command line).
std::vector<std::string> AllTuners() {
    // Reads just the "type" field of each JSON file rather than loading it as an asset, so other
    // kinds of data are passed over without an error. The is_object test has to come before
    // value(), which throws on JSON that is not an object.
    std::vector<std::string> names;
    for (const auto& [name, path] : AssetDatabase::Index("data"))
        if (auto j = AssetDatabase::ReadJson(path, nullptr);
            j && j->is_object() && j->value("type", "") == GunDataTuner::kTypeName)
            names.push_back(name);
    return names;
}

// Logs a failed write and returns false, so that callers can add !Save(...) to their failure
// count: true becomes 0 and false becomes 1.
bool Save(const Asset& a) {
    if (AssetDatabase::SaveAsset(a)) return true;
    Debug::LogError("could not write " + a.name() + " to " + a.sourcePath());
    return false;
}

// Both commands share this loop, and wholeTuning selects between them. A tuner that fails is
// counted and the next one still runs.
int Run(std::vector<std::string> names, bool wholeTuning) {
    if (names.empty()) names = AllTuners();
    // Tested a second time because the search itself may find nothing. That is an error here, so a
    // wrong assets folder does not pass as a successful run over zero tuners.
    if (names.empty()) {
        Debug::LogError("no GunDataTuner asset under " + AssetDatabase::root() + "/data");
        return 1;
    }
    int failures = 0;
    for (auto& name : names) {
        auto tuner = AssetDatabase::Load<GunDataTuner>(name);
        if (!tuner) {
            Debug::LogError(name + " is not a GunDataTuner");
            failures++;
            continue;
        }
        // The operation works on the objects in memory; the saves below put the result on disk. It
        // must leave gunDataReturner set when it returns true, since the pointer is dereferenced
        // further down.
        bool ok = wholeTuning ? tuner->SetUpDatas() : tuner->SetUpDataReturner();
        if (!ok) {
            failures++; // nothing was changed, so nothing is written
            continue;
        }
        // Listing writes the returner alone, while tuning also writes each gun data asset.
        // Failures add up per file: two unwritable assets out of five count as 2, and the other
        // three are still saved.
        if (wholeTuning)
            for (auto& d : tuner->datas)
                failures += !Save(*d);
        failures += !Save(*tuner->gunDataReturner);
        std::printf("%s: %s %zu gun data assets into %s\n", name.c_str(), wholeTuning ? "tuned" : "listed",
                    tuner->datas.size(), tuner->gunDataReturner->name().c_str());
    }
    return failures ? 1 : 0;
}

// The option keeps a reference to the vector and no share in its ownership. The caller's returned
// function holds the shared pointer that keeps the vector alive until the command runs.
CLI::App& AddTunerOption(CLI::App& sub, std::shared_ptr<std::vector<std::string>> names) {
    sub.add_option("--tuner", *names, "GunDataTuner asset(s) to run (default: every one)");
    return sub;
}

[[maybe_unused]] const bool kSetUpDatas = tools::RegisterTool(
    {"setupdatas", "tune every gun data asset of a GunDataTuner from its code, then fill its returner",
     [](CLI::App& sub) {
         auto names = std::make_shared<std::vector<std::string>>();
         AddTunerOption(sub, names);
         return std::function<int()>([names] { return Run(*names, true); });
     }});

// Same options and loop as setupdatas, but with wholeTuning false, so the gun data files are not
// written.
[[maybe_unused]] const bool kSetUpReturner = tools::RegisterTool(
    {"setupdataRETURNER", "list a GunDataTuner's gun data assets in its returner, tagged by code",
     [](CLI::App& sub) {
         auto names = std::make_shared<std::vector<std::string>>();
         AddTunerOption(sub, names);
         return std::function<int()>([names] { return Run(*names, false); });
     }});

} // namespace
} // namespace ih
