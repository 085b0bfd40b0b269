#pragma once
#include "game/framework/GameEnums.h"

#include <string>

namespace ih {

class FieldVisitor;

/// What a road tile is made of: its scenery, its asphalt layout and where it sits in a stretch of
/// road. The three types are authored per tile template; the name comes from the template.
struct RoadTileConfiguration {
    GameEnums::RoadPropsType propsType = GameEnums::RoadPropsType::Town;
    GameEnums::RoadAsphaltType asphaltType = GameEnums::RoadAsphaltType::SingleCenterRoad;
    GameEnums::RoadShapeType shapeType = GameEnums::RoadShapeType::Start;
    /// The tile template's name (a road pool tag); set by the tile set-up, never by hand.
    std::string tileName;

    void VisitFields(FieldVisitor& v);
    /// Same props, asphalt and shape (names are not compared).
    bool SameTypesAs(const RoadTileConfiguration& other) const {
        return propsType == other.propsType && asphaltType == other.asphaltType &&
               shapeType == other.shapeType;
    }
};

} // namespace ih
