/*
 * Picks the tag of the next road tile by asking the previous tile's transition data for a weighted
 * draw, and falls back to the start tile when no name comes back.
 */
#include "game/road/RoadLayout.h"

#include "engine/core/Debug.h"
#include "game/road/RoadTileTransitionCapabilitiesData.h"

namespace ih {

const std::string& RoadLayout::StartTileName() {
    // Static because callers receive a reference, which must outlive the call.
    static const std::string name = "TDR_Begin_1";
    return name;
}

const std::string& RoadLayout::NextTileName(const RoadTileTransitionCapabilitiesData* previous,
                                            const std::string& previousName) {
    if (!previous) {
        // An empty name stands for a road with nothing laid yet, which is no reason to warn.
        if (!previousName.empty())
            Debug::LogWarning("RoadHandler: tile '" + previousName +
                              "' has no next tile data; the road goes on with " + StartTileName());
        return StartTileName();
    }
    if (const std::string* name = previous->GetNextRandomWeightedRoadTileName()) return *name;
    Debug::LogWarning("RoadHandler: tile '" + previousName + "' offers no next tile; the road goes on with " +
                      StartTileName());
    return StartTileName();
}

} // namespace ih
