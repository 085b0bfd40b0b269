/*
 * Passes a gun point's two authored fields to a visitor and builds the path name that identifies
 * the point.
 */
#include "game/weapons/GunPoint.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/data/GunAnglesData.h"

namespace ih {

void GunPoint::VisitFields(FieldVisitor& v) {
    v.Field("gunsLocation", gunsLocation);
    v.Field("allowableAnglesOnPoint", allowableAnglesOnPoint);
}

std::string GunPoint::PathOf(const GameObject* location) {
    if (!location) return {};
    const Transform* parent = location->transform()->parent();
    // A location without a parent yields its own name alone.
    return (parent ? parent->gameObject()->name() : std::string()) + location->name();
}

} // namespace ih
