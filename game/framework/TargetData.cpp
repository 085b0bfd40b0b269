/*
 * Builds a target record from two handles, stored as given.
 */
#include "game/framework/TargetData.h"

namespace ih {

TargetData::TargetData(Handle<Rigidbody> targetRigidbody, Handle<EntityCondition> targetCondition)
    : target_rigidbody(targetRigidbody), target_condition(targetCondition) {}

} // namespace ih
