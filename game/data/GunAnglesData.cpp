/*
 * Registers the angle asset and visits its four capitalised members; the lower-case constants are
 * only their defaults and are not visited.
 */
#include "game/data/GunAnglesData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(GunAnglesData);

void GunAnglesData::VisitFields(FieldVisitor& v) {
    v.Field("HeadHolderMaxAngle", HeadHolderMaxAngle);
    v.Field("HeadMaxAngle", HeadMaxAngle);
    v.Field("HeadMinAngle", HeadMinAngle);
    v.Field("StartDirectionAngle", StartDirectionAngle);
}

} // namespace ih
