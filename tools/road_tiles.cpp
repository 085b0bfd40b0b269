// Design-time commands over the road tile templates: compute which tiles may follow each tile,
// weight them, or empty the stored lists. Each rewrites the tiles' transition data assets.
#include "tools/ToolRegistry.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "game/road/RoadTileCatalogue.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ih::tools {
namespace {

using Changed = std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>;
using Operation = Changed (*)(std::deque<RoadTileEntry>&, const std::vector<std::string>&);

int Run(Operation operation, const std::vector<std::string>& only) {
    std::vector<std::string> errors;
    std::deque<RoadTileEntry> tiles = RoadTileCatalogue::Load(errors);
    for (const std::string& name : only) {
        bool known = false;
        for (const RoadTileEntry& t : tiles)
            known |= t.templateName == name;
        if (!known) errors.push_back("no road tile template named \"" + name + "\"");
    }
    Changed changed = operation(tiles, only);
    int saved = 0;
    for (const auto& asset : changed) {
        if (AssetDatabase::SaveAsset(*asset)) {
            saved++;
            std::printf("wrote %s (%zu tiles)\n", asset->sourcePath().c_str(),
                        asset->PossibleTilesForThis.size());
        } else {
            errors.push_back("could not write " +
                             (asset->sourcePath().empty() ? asset->name() : asset->sourcePath()));
        }
    }
    RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
    for (const std::string& e : errors)
        Debug::LogError(e);
    std::printf("%zu road tiles, %d transition data assets written, %zu problems\n", tiles.size(), saved,
                errors.size());
    return errors.empty() ? 0 : 1;
}

std::function<std::function<int()>(CLI::App&)> Command(Operation operation) {
    return [operation](CLI::App& sub) {
        auto only = std::make_shared<std::vector<std::string>>();
        sub.add_option("--tile", *only, "only these tile templates (default: every road tile)");
        return std::function<int()>([operation, only] { return Run(operation, *only); });
    };
}

[[maybe_unused]] const bool kCapabilities =
    RegisterTool({"SetUpPossibleTilesData",
                  "list, for every road tile, the tiles its transition rules allow next, and weight them",
                  Command(&RoadTileCatalogue::SetUpCapabilities)});
[[maybe_unused]] const bool kWeights = RegisterTool(
    {"SetUpWeights", "re-weight the stored next-tile lists by tile name (End 20, From 10, the rest shared)",
     Command(&RoadTileCatalogue::SetUpWeights)});
[[maybe_unused]] const bool kClear =
    RegisterTool({"ClearAllData", "empty the stored next-tile lists of the road tiles",
                  Command(&RoadTileCatalogue::ClearAllData)});

} // namespace
} // namespace ih::tools
