#pragma once
#include "engine/core/Object.h"
#include "game/framework/MonoCached.h"

namespace ih {

class Rigidbody;

/// Drives a body along the road for the road demo: a steady speed along +z, weaving gently
/// across the lane so that it meets the props beside the driving line. Height and heading are
/// held, so knocks from props never tip it over.
class RoadDemoDriver final : public MonoCached {
    IH_COMPONENT(RoadDemoDriver)
public:
    /// Speed along +z, m/s.
    float speed = 30;
    /// Half the width of the weave, metres (0: straight ahead).
    float weaveAmplitude = 3;
    /// Seconds of game time for one weave from side to side and back (> 0).
    float weavePeriod = 9;
    /// Game seconds after which the body stops (<= 0: never).
    float driveSeconds = 120;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void CustomFixedUpdate() override;

private:
    Handle<Rigidbody> m_body;
    float m_height = 0;
    float m_elapsed = 0;
};

} // namespace ih
