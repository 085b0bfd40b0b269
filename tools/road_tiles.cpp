// Design-time commands over the road tile templates: compute which tiles may follow each tile,
// weight them, or empty the stored lists. Each rewrites the tiles' transition data assets.
#include "tools/ToolRegistry.h"
#include "tools/Validate.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/road/RoadLayout.h"
#include "game/road/RoadPoolerAssigner.h"
#include "game/road/RoadTile.h"
#include "game/road/RoadTileCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace ih::tools {
namespace {

using Changed = std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>;
using Operation = Changed (*)(std::deque<RoadTileEntry>&, const std::vector<std::string>&);

// Shared body of the three list commands: load the tiles, let the operation change their
// transition data in memory, then save the assets it returns. Errors from all stages are gathered
// and logged together at the end.
int Run(Operation operation, const std::vector<std::string>& only) {
    std::vector<std::string> errors;
    std::deque<RoadTileEntry> tiles = RoadTileCatalogue::Load(errors);
    // A misspelt --tile is recorded as an error but does not stop the run, so the correctly named
    // tiles are still processed and the exit code is 1.
    for (const std::string& name : only) {
        bool known = false;
        for (const RoadTileEntry& t : tiles)
            known |= t.templateName == name;
        if (!known) errors.push_back("no road tile template named \"" + name + "\"");
    }
    // The operation returns the assets to write, so the files saved are limited to that list and
    // not to all loaded tiles.
    Changed changed = operation(tiles, only);
    int saved = 0;
    for (const auto& asset : changed) {
        if (AssetDatabase::SaveAsset(*asset)) {
            saved++;
            std::printf("wrote %s (%zu tiles)\n", asset->sourcePath().c_str(),
                        asset->PossibleTilesForThis.size());
        } else {
            // An asset without a source path is named in the message instead, so the line always
            // says which one failed.
            errors.push_back("could not write " +
                             (asset->sourcePath().empty() ? asset->name() : asset->sourcePath()));
        }
    }
    // The registered configurations belong to the class and not to this run's tiles, so they would
    // otherwise outlive the local list. This comes after the operation and the saving.
    RoadTileTransitionCapabilitiesData::ClearRegisteredConfigurations();
    for (const std::string& e : errors)
        Debug::LogError(e);
    std::printf("%zu road tiles, %d transition data assets written, %zu problems\n", tiles.size(), saved,
                errors.size());
    // A problem met while loading the catalogue also gives 1, even if every changed asset was
    // written.
    return errors.empty() ? 0 : 1;
}

// Builds the setup function for a command that differs from its siblings only in the operation.
// There are two layers: the outer function adds --tile when the command line is set up, the inner
// one runs after parsing and reads the names from the shared vector.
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
    {"SetUpWeights",
     "re-weight the stored next-tile lists by tile name (End 20, From 10 even with End, the rest shared)",
     Command(&RoadTileCatalogue::SetUpWeights)});
[[maybe_unused]] const bool kClear =
    RegisterTool({"ClearAllData", "empty the stored next-tile lists of the road tiles",
                  Command(&RoadTileCatalogue::ClearAllData)});

// The road pooler from the assigner's tile list; an empty list means every road tile template,
// the start tile first, so that a new tile needs no second edit.
int SetUpRoadPooler(const std::string& assignerName) {
    // The argument names the assigner asset, not the pooler; the pooler to fill is the one the
    // assigner refers to.
    auto assigner = AssetDatabase::Load<RoadPoolerAssigner>(assignerName);
    if (!assigner) {
        Debug::LogError("no RoadPoolerAssigner named \"" + assignerName + "\"");
        return 1;
    }
    std::vector<std::string> errors;
    // Works on a copy, so the tile list filled in below never reaches the loaded assigner. Its
    // empty list keeps meaning all tiles, and only the pooler is written to disk.
    RoadPoolerAssigner work = *assigner;
    if (work.tilesToSetUP.empty()) {
        std::deque<RoadTileEntry> tiles = RoadTileCatalogue::Load(errors);
        std::vector<std::string> names;
        for (const RoadTileEntry& t : tiles)
            names.push_back(t.templateName);
        // Moves the start tile to the front and leaves the others in catalogue order, which an
        // ordinary partition would not promise. With S as the start tile, A, S, B becomes S, A, B.
        std::stable_partition(names.begin(), names.end(),
                              [](const std::string& n) { return n == RoadLayout::StartTileName(); });
        for (const std::string& n : names)
            work.tilesToSetUP.push_back(TemplateRef{n});
    }
    work.SetUpRoadPooler(errors);
    // Without a pooler there is nothing to save. The result then rests on the errors gathered so
    // far.
    if (work.roadPooler) {
        if (AssetDatabase::SaveAsset(*work.roadPooler)) {
            // Adds up the pool sizes for the summary line: pools of 3 and 2 print as 2 pools and 5
            // tile clones.
            int clones = 0;
            for (const auto& pool : work.roadPooler->pools)
                clones += pool.size;
            std::printf("wrote %s (%zu pools, %d tile clones)\n", work.roadPooler->sourcePath().c_str(),
                        work.roadPooler->pools.size(), clones);
        } else {
            errors.push_back("could not write " + work.roadPooler->name());
        }
    }
    for (const std::string& e : errors)
        Debug::LogError(e);
    // Errors do not hold back the write above, so the pooler file may have been rewritten even
    // when this returns 1.
    return errors.empty() ? 0 : 1;
}

[[maybe_unused]] const bool kPooler = RegisterTool(
    {"SetUpRoadPooler", "fill the road pooler with one pool per road tile, sized by the tile's shape",
     [](CLI::App& sub) {
         // Starts with the default asset name, which stays in place when --assigner is not given.
         // It is shared with the returned function so that it outlives this setup.
         auto name = std::make_shared<std::string>("RoadPoolerAssigner");
         sub.add_option("--assigner", *name, "the RoadPoolerAssigner data asset to run");
         return std::function<int()>([name] { return SetUpRoadPooler(*name); });
     }});

} // namespace
} // namespace ih::tools

namespace ih::validate {
namespace {

// The enemy list holds this many enemies unless a scene raises it; each needs its own end point.
constexpr size_t kSessionEnemies = 3;
// Compared with the asset's name below, so renaming that asset means changing this too.
constexpr const char* kRoadPooler = "RoadPooler";

// Every tile must offer a next tile that the road pool can hand out, and the rules must never ask
// for a configuration that no tile has (that tile's list would miss a follower the rules allow).
void CheckRoadTiles(const Content& content, Report& report) {
    // Tags of the road pooler's pools. The tests below look up template names and next-tile names
    // in this set, which is why a tile's template name and its pool tag must be spelled the same.
    std::set<std::string> tags;
    const LoadedAsset* poolerFile = nullptr;
    for (auto [file, pooler] : content.AssetsOf<ObjectPoolerBase>())
        if (file->name == kRoadPooler) {
            poolerFile = file;
            for (const auto& pool : pooler->pools)
                tags.insert(pool.tag);
        }
    // Only root objects are searched, so a RoadTile on a child object does not make its template a
    // road tile here.
    std::vector<std::pair<const LoadedDocument*, RoadTile*>> tiles;
    for (const LoadedDocument& doc : content.templates)
        for (GameObject* root : doc.roots)
            if (auto* tile = root->GetComponent<RoadTile>()) tiles.push_back({&doc, tile});
    // Content without road tiles needs no road pooler, so this has to come before the pooler is
    // required.
    if (tiles.empty()) return;
    if (!poolerFile) {
        report.Line(std::string("data: no ObjectPoolerBase named ") + kRoadPooler + " for the road tiles");
        // With no tags to compare against, each tile would be reported as missing its pool, so the
        // one line above stands for them all.
        return;
    }
    if (!tags.count(RoadLayout::StartTileName()))
        report.Error(poolerFile->path, "pools", "no pool for the start tile " + RoadLayout::StartTileName());
    for (auto& [doc, tile] : tiles) {
        if (!tags.count(doc->name))
            report.Error(poolerFile->path, "pools", "no pool for the road tile " + doc->name);
        const RoadTileConfiguration& c = tile->roadTileConfiguration;
        // An empty tileName is accepted; a filled one must repeat the template's name.
        if (!c.tileName.empty() && c.tileName != doc->name)
            report.Error(doc->path, "RoadTile.roadTileConfiguration.tileName",
                         "\"" + c.tileName + "\" is not the template's name");
        auto* data = tile->NextRoadTileCapabilitiesHolder.get();
        if (!data) {
            report.Error(doc->path, "RoadTile.NextRoadTileCapabilitiesHolder", "no transition data asset");
            // Moves on to the next tile, so the test of the allowed followers at the end of the
            // loop is skipped for this one too.
            continue;
        }
        if (data->PossibleTilesForThis.empty())
            report.Error(data->sourcePath(), "PossibleTilesForThis",
                         "empty: " + doc->name + " offers no next tile (run SetUpPossibleTilesData)");
        // Each stored entry is tested for its name and its weight separately, so one entry can
        // give two lines. Both weight limits are themselves allowed.
        for (size_t i = 0; i < data->PossibleTilesForThis.size(); ++i) {
            const PossibleTile& entry = data->PossibleTilesForThis[i];
            std::string field = "PossibleTilesForThis[" + std::to_string(i) + "]";
            if (!tags.count(entry.TileName))
                report.Error(data->sourcePath(), field, "\"" + entry.TileName + "\" is no tag of the " + kRoadPooler);
            if (entry.TileWeight < RoadTileTransitionCapabilitiesData::kMinWeight ||
                entry.TileWeight > RoadTileTransitionCapabilitiesData::kMaxWeight)
                report.Error(data->sourcePath(), field + ".TileWeight",
                             std::to_string(entry.TileWeight) + " is outside 1..100 (run SetUpWeights)");
        }
        // Works from the rules and not from the stored list. An entry that SetUpPossibleTilesData
        // could not add, because no tile has the configuration, is absent from the list without a
        // trace, and this is where it shows.
        for (const RoadTileConfiguration& allowed :
             RoadTileTransitionCapabilitiesData::PossibleRoadConfigsFor(c)) {
            // Compares against all loaded road tiles, this one included, so a tile can meet its
            // own rule. One match is enough.
            bool found = std::any_of(tiles.begin(), tiles.end(), [&](const auto& other) {
                return other.second->roadTileConfiguration.SameTypesAs(allowed);
            });
            if (!found)
                report.Error(doc->path, "RoadTile.roadTileConfiguration",
                             "may be followed by " + std::string(EnumToName(allowed.propsType)) + " " +
                                 std::string(EnumToName(allowed.asphaltType)) + " " +
                                 std::string(EnumToName(allowed.shapeType)) +
                                 ", but no tile has that configuration");
        }
    }
}

// Looks at all objects of templates and scenes, not just the roots, since a grid may sit anywhere
// in the hierarchy.
void CheckPathGrids(const Content& content, Report& report) {
    for (auto& [doc, go] : content.AllObjects()) {
        auto* grid = go->GetComponent<PathHandler>();
        if (!grid) continue;
        // Counts the end points that are set. Four entries with one unset give 3, which is enough
        // for three enemies; two set entries give 2 and are reported.
        size_t ends = 0;
        for (const auto& e : grid->pathsEndPoints)
            ends += e ? 1 : 0;
        if (ends < kSessionEnemies)
            report.Error(doc->path, go->name() + ".PathHandler.pathsEndPoints",
                         std::to_string(ends) + " end points for up to " + std::to_string(kSessionEnemies) +
                             " enemies (each enemy needs its own)");
        // Separate from the end point test, so a grid can be reported for both. One node in each
        // direction is the smallest size accepted, and the road width must be above zero.
        if (grid->pathGridWidth < 1 || grid->pathGridHeight < 1 || grid->roadWidth <= 0)
            report.Error(doc->path, go->name() + ".PathHandler",
                         "the grid needs at least one node and a road width");
    }
}

// Elements of a braced list are initialised from left to right, so the tile check is registered,
// and therefore run, before the grid check.
[[maybe_unused]] const bool kChecks[] = {
    RegisterCheck("road tiles", &CheckRoadTiles),
    RegisterCheck("path grids", &CheckPathGrids),
};

} // namespace
} // namespace ih::validate
