#pragma once
#include "game/data/Data.h"
#include "game/framework/GameEnums.h"
#include "game/road/PossibleTile.h"
#include "game/road/RoadTileConfiguration.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// The tiles that may follow one tile template, each with its weight. At design time the list is
/// computed from the transition rules and the tile configurations registered so far; in play the
/// next tile is drawn from it by weight.
class RoadTileTransitionCapabilitiesData final : public Data {
    IH_ASSET(RoadTileTransitionCapabilitiesData)
public:
    /// Followers in the order they were added (stored with the asset).
    std::vector<PossibleTile> PossibleTilesForThis;
    /// Names in PossibleTilesForThis, which keeps it free of repeats. Not stored: rebuilt from the
    /// stored list when the asset is read, so running the set-up again never doubles a list.
    std::vector<std::string> currentAvailablePossibleTileNames;

    void VisitFields(FieldVisitor& v) override;

    // Play.
    /// Draws a follower by weight: a whole number a in [0, sum of weights] picks the first entry
    /// whose weight reaches a, taking each passed weight off a. Null (and a log line) when the
    /// list offers nothing. The name stays valid until the list changes.
    const std::string* GetNextRandomWeightedRoadTileName() const;
    /// The follower that the draw `a` (0 .. sum of weights) picks, or null.
    const std::string* TileForDraw(int64_t a) const;
    /// Sum of the weights (negative weights count as 0).
    int64_t totalWeight() const;

    // Design time.
    /// Fills the list with the registered tiles that may follow a tile of `configuration` (the
    /// tile that owns this asset), then sets the weights.
    void SetUpCapabilities(const RoadTileConfiguration& configuration);
    /// 20 for names containing "End", 10 for names containing "From" (a name with both is a
    /// transition tile: 10, counted once), and the rest of 100 shared out among the others, at
    /// least 1 each. Every stored weight lies in 1..100.
    void SetUpWeights();
    /// The fixed share a tile name takes in SetUpWeights (kFromWeight, kEndWeight), or 0 for a
    /// plain tile that shares what is left.
    static int32_t ShareOf(std::string_view tileName);
    static constexpr int32_t kEndWeight = 20, kFromWeight = 10;
    /// The authored range of a stored weight.
    static constexpr int32_t kMinWeight = 1, kMaxWeight = 100;
    /// Empties this asset's lists and the class-wide list of registered configurations.
    void ClearAllData();

    /// Every allowed follower configuration (unnamed): asphalt outermost, then props, then shape.
    static std::vector<RoadTileConfiguration>
    PossibleRoadConfigsFor(const RoadTileConfiguration& configuration);
    static std::vector<GameEnums::RoadAsphaltType>
    PossibleAsphaltTypes(const RoadTileConfiguration& configuration);
    static std::vector<GameEnums::RoadPropsType>
    PossiblePropsType(const RoadTileConfiguration& configuration);
    static std::vector<GameEnums::RoadShapeType>
    PossibleShapeType(const RoadTileConfiguration& configuration);

    /// Tile configurations registered while the design tool runs, in registration order, each
    /// once (by identity). Not stored; the configurations must outlive their registration.
    static const std::vector<const RoadTileConfiguration*>& allInGameAvailableRoadConfigs();
    /// Registers a configuration unless that very one is registered already.
    static void RegisterConfiguration(const RoadTileConfiguration& configuration);
    static void ClearRegisteredConfigurations();

private:
    void RebuildNames();
};

} // namespace ih
