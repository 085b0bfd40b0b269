/*
 * Registers the gun tuning asset and names its fields for a visitor; battleUnit travels as a tag,
 * not as an asset reference.
 */
#include "game/data/GunData.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_ASSET(GunData);

void GunData::VisitFields(FieldVisitor& v) {
    v.Field("battleUnit", battleUnit);
    v.Field("rateofFire", rateofFire);
    v.Field("targetingSpeed", targetingSpeed);
    v.Field("spreadCurve", spreadCurve);
    v.Field("spreadForce", spreadForce);
}

} // namespace ih
