#pragma once
#include "engine/core/Object.h"

namespace ih {

class Rigidbody;       // engine/physics/Rigidbody.h
class EntityCondition; // game/weapons/EntityCondition.h

/// What a group of guns aims at. Whoever picks targets owns the record and hands the same one to
/// its guns, so a target changed in place reaches them at once. Both references are weak: a
/// destroyed target reads as none.
struct TargetData {
    TargetData() = default;
    TargetData(Handle<Rigidbody> targetRigidbody, Handle<EntityCondition> targetCondition);

    /// The target's rigid body, or none.
    Handle<Rigidbody> target_rigidbody;
    /// The target's condition, or none.
    Handle<EntityCondition> target_condition;
};

} // namespace ih
