#pragma once
#include "engine/math/MathUtil.h"

#include <string>

namespace ih {

class RoadTileTransitionCapabilitiesData;

/// The arithmetic of laying road ahead of the player: when the road must grow, where the next tile
/// goes and which tile it is. Tiles sit end to end along +z under the road pool's parent, the n-th
/// tile (from 0) at z = n x tile length.
class RoadLayout {
public:
    /// The first tile of every road.
    static const std::string& StartTileName();

    /// Whether a check at the player's z (metres) must lay a tile: the road reaches less than
    /// `distanceAhead` metres beyond the player. One check lays at most one tile.
    static bool NeedsNewTile(float playerZ, float allSpawnedRoadLength, float distanceAhead) {
        return playerZ > allSpawnedRoadLength - distanceAhead;
    }
    /// Local position of the next tile under the road pool's parent.
    static Vec3 NextTileLocalPosition(float allSpawnedRoadLength) { return Vec3(0, 0, allSpawnedRoadLength); }

    /// The tag of the tile to lay after `previous` (null: nothing laid yet, so the start tile),
    /// drawn by weight from its list. A list that offers nothing must not end the road: the road
    /// then starts a fresh stretch with the start tile, which may follow any tile, and says so.
    static const std::string& NextTileName(const RoadTileTransitionCapabilitiesData* previous,
                                           const std::string& previousName);
};

} // namespace ih
