/*
 * Hands the four fields by name to a visitor, so reading and writing share one list.
 */
#include "game/road/RoadTileConfiguration.h"

#include "engine/core/FieldVisitor.h"

namespace ih {

void RoadTileConfiguration::VisitFields(FieldVisitor& v) {
    v.Field("propsType", propsType);
    v.Field("asphaltType", asphaltType);
    v.Field("shapeType", shapeType);
    v.Field("tileName", tileName);
}

} // namespace ih
