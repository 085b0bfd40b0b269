#pragma once
#include "engine/core/FieldVisitor.h"

#include <cstdint>
#include <string>

namespace ih {

/// A tile that may follow another, with its share of the draw.
struct PossibleTile {
    /// Road pool tag of the tile.
    std::string TileName;
    /// Relative chance, authored 1 to 100 (the set-up may leave 0 where no share is left).
    int32_t TileWeight = 0;

    void VisitFields(FieldVisitor& v) {
        v.Field("TileName", TileName);
        v.Field("TileWeight", TileWeight);
    }
};

} // namespace ih
