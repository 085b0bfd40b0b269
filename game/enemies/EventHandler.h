#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace ih {

class ObjectPoolerBase;
class Rigidbody;
class Transform;

/// Throws road events at the player (roadblocks, stone blockages, helicopters): each time he has
/// covered the event distance since the last count it takes one from the event pool by weight,
/// unless the previous event is still under way. Looks every 2 real seconds, not every frame.
class EventHandler final : public Component {
    IH_COMPONENT(EventHandler)
public:
    /// Real seconds between two distance checks.
    static constexpr float kCheckPeriod = 2;
    /// Authored range of the event distance, metres: x the minimum, y the maximum.
    Vec2 traveledDistaceToGenerateEventMinMax{300, 500};

    // Run time.
    /// Player position where the distance count last restarted.
    Vec3 playerPos_fromLastEvent{0};
    /// Kept for the scene files; nothing reads it.
    float traveledDistance = 0;
    /// The event generated last, or none.
    Handle<Transform> lastEvent;
    /// The event pool (taken from the pool holder when not set).
    std::shared_ptr<ObjectPoolerBase> eventPooler;
    /// The event distance, metres: drawn once, at the first check, and kept.
    float traveledDistaceToGenerateEvent = 0;
    Handle<Rigidbody> player_rigidbody;

    /// Stores the body, restarts the count from where it is now and starts the checks. The first
    /// argument is not read.
    void StartCheckDistance(const Vec3& player_startPos, Rigidbody* playerRigidbody);
    /// Restarts the count; then, unless the last event is still active, arms one from the pool.
    void GenerateEvent(Rigidbody* playerRigidbody);
    Routine CheckTraveledDistance();

    /// Events generated so far in this chase, by the name of the pooled object (its pool tag);
    /// the count lives in RunStatistics::chase.events.
    std::map<std::string, int64_t> EventsByKind() const;

    void VisitFields(FieldVisitor& v) override;

};

} // namespace ih
