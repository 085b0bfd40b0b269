/*
 * Hands the five settings of one gun slot to a field visitor, each under its own member name.
 */
#include "game/weapons/GunConfiguration.h"

#include "engine/core/FieldVisitor.h"

namespace ih {

void GunConfiguration::VisitFields(FieldVisitor& v) {
    v.Field("gunType", gunType);
    v.Field("battleType", battleType);
    v.Field("locationPath", locationPath);
    v.Field("trackingGroup", trackingGroup);
    v.Field("gunDataType", gunDataType);
}

} // namespace ih
