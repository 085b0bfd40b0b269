#pragma once
#include "game/road/RoadTileConfiguration.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ih {

/// One tile template as the design tools see it: its configuration and its transition data.
struct RoadTileEntry {
    /// Template name, which is also the tile's road pool tag.
    std::string templateName;
    RoadTileConfiguration configuration;
    std::shared_ptr<RoadTileTransitionCapabilitiesData> capabilities;
};

/// Design time only: finds the road tile templates (those whose root object carries a RoadTile
/// component, directly or through the template it instances) and runs the transition set-up over
/// them. Play never calls this; it reads the lists the tools stored.
class RoadTileCatalogue {
public:
    /// Every tile template under the asset root, by template name. Entries keep their addresses
    /// (the set-up registers their configurations by identity). Problems go to `errors`.
    static std::deque<RoadTileEntry> Load(std::vector<std::string>& errors);
    /// The RoadTile component entry of a template's root node with the fields of every template
    /// it instances merged under its own, or null when the root has none.
    static std::unique_ptr<nlohmann::json> RoadTileFields(const nlohmann::json& root, std::string& error);

    /// Registers every tile's configuration, then sets up the lists of the tiles named in `only`
    /// (all when empty), each exactly as the tile's own set-up does: name the configuration after
    /// the tile, then SetUpCapabilities on the tile's data. Returns the data assets it changed.
    static std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
    SetUpCapabilities(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only = {});
    /// SetUpWeights on the data of the named tiles (all when empty).
    static std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
    SetUpWeights(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only = {});
    /// ClearAllData on the data of the named tiles (all when empty).
    static std::vector<std::shared_ptr<RoadTileTransitionCapabilitiesData>>
    ClearAllData(std::deque<RoadTileEntry>& tiles, const std::vector<std::string>& only = {});
};

} // namespace ih
