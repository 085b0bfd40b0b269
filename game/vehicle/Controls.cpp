/*
 * Passes the five control handles to a field visitor under fixed names, so InputHandler can expose
 * them as one field.
 */
#include "game/vehicle/Controls.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace ih {

void Controls::VisitFields(FieldVisitor& v) {
    v.Field("moveArea", moveArea);
    v.Field("fireArea", fireArea);
    v.Field("forwardBoost", forwardBoost);
    v.Field("backwardBoost", backwardBoost);
    v.Field("parkingBrake", parkingBrake);
}

} // namespace ih
