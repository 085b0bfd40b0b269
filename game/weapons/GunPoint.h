#pragma once
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace ih {

class FieldVisitor;
class GameObject;
class GunAnglesData;

/// One place on a fire point where a gun can be mounted. The location object's parent name
/// followed by its own name spells a GunLocation name ("Doors" + "Right" = "DoorsRight"); gun
/// configurations find their point only through that path.
struct GunPoint {
    /// The object the gun becomes a child of.
    Handle<GameObject> gunsLocation;
    /// Limits for a gun on this point, or null for the gun's defaults.
    std::shared_ptr<GunAnglesData> allowableAnglesOnPoint;
    /// Parent name + own name of gunsLocation; computed, never authored.
    std::string locationPath;

    void VisitFields(FieldVisitor& v);
    /// Parent name + own name of `location` ("" without a location).
    static std::string PathOf(const GameObject* location);
};

} // namespace ih
