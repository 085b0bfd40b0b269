// `set-tags-as-prefabs-name`: gives every pool of a pooler the name of its template as its tag
// (clones carry the template's name, and objects are given back under their own name).
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "game/pools/ObjectPoolerBase.h"
#include "tools/ToolRegistry.h"

#include <cstdio>

namespace ih {
namespace {

// Judges each file by the "type" in its raw JSON, so no asset is built just to find out what it
// is. Files that cannot be read are passed over without a message.
std::vector<std::string> AllPoolers() {
    std::vector<std::string> names;
    for (const auto& [name, path] : AssetDatabase::Index("data"))
        if (auto j = AssetDatabase::ReadJson(path, nullptr);
            j && j->is_object() && j->value("type", "") == ObjectPoolerBase::kTypeName)
            names.push_back(name);
    return names;
}

// No names means every pooler. A failing one is counted and the rest are still done; one failure
// is enough for exit code 1.
int Run(std::vector<std::string> names) {
    if (names.empty()) names = AllPoolers();
    int failures = 0;
    for (auto& name : names) {
        auto pooler = AssetDatabase::Load<ObjectPoolerBase>(name);
        if (!pooler) {
            Debug::LogError(name + " is not an ObjectPoolerBase");
            failures++;
            continue;
        }
        // SetTagsAsPrefabsName edits in place and returns only a count, so the old tags are copied
        // first. They are matched by index below, which needs the pools to keep their number and
        // order.
        std::vector<std::string> before;
        for (auto& p : pooler->pools)
            before.push_back(p.tag);
        int changed = pooler->SetTagsAsPrefabsName();
        for (size_t i = 0; i < pooler->pools.size(); ++i)
            if (before[i] != pooler->pools[i].tag)
                std::printf("%s: pools[%zu].tag: \"%s\" -> \"%s\"\n", name.c_str(), i, before[i].c_str(),
                            pooler->pools[i].tag.c_str());
        // A pooler whose tags were already right is not written, so its file stays untouched.
        if (changed && !AssetDatabase::SaveAsset(*pooler)) {
            Debug::LogError("could not write " + pooler->sourcePath());
            failures++;
        }
        std::printf("%s: %d tag(s) changed\n", name.c_str(), changed);
    }
    return failures ? 1 : 0;
}

[[maybe_unused]] const bool kRegistered = tools::RegisterTool(
    {"set-tags-as-prefabs-name", "set every pool's tag to its template's name and save the pooler",
     [](CLI::App& sub) {
         // Shared, since the parser fills the list only after this function has returned.
         auto names = std::make_shared<std::vector<std::string>>();
         sub.add_option("--pooler", *names, "ObjectPoolerBase asset(s) to edit (default: every one)");
         return std::function<int()>([names] { return Run(*names); });
     }});

} // namespace
} // namespace ih
