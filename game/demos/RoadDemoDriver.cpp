/*
 * Steers a physics body by setting its velocity on each fixed tick, after Awake has stored the
 * body and its starting height. The sideways goal is a sine of the elapsed time around world x =
 * 0, and the starting height is the vertical goal.
 */
#include "game/demos/RoadDemoDriver.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(RoadDemoDriver);

void RoadDemoDriver::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("weaveAmplitude", weaveAmplitude);
    v.Field("weavePeriod", weavePeriod);
    v.Field("driveSeconds", driveSeconds);
}

void RoadDemoDriver::Awake() {
    m_body = GetComponent<Rigidbody>();
    if (!m_body) Debug::LogError("RoadDemoDriver on '" + gameObject()->name() + "' has no Rigidbody");
    m_height = transform()->position().y;
}

void RoadDemoDriver::CustomFixedUpdate() {
    Rigidbody* body = m_body.Get();
    if (!body) return;
    float dt = Time::fixedDeltaTime();
    m_elapsed += dt;
    if (driveSeconds > 0 && m_elapsed > driveSeconds) {
        // Repeated on every later tick, so a knock can't set the stopped body drifting.
        body->SetVelocity(Vec3(0));
        return;
    }
    // Steer towards the weave line rather than teleporting, so contacts see a real velocity.
    constexpr float kTwoPi = 6.28318531f;
    float period = weavePeriod > 0 ? weavePeriod : 1;
    float targetX = weaveAmplitude * std::sin(kTwoPi * m_elapsed / period);
    Vec3 p = body->position();
    // Closes a quarter of the gap per tick: 1 m off at dt 0.02 gives 1 / 0.08 = 12.5 m/s, or 0.25
    // m.
    float vx = dt > 0 ? (targetX - p.x) / std::max(dt * 4, 1e-3f) : 0;
    float vy = dt > 0 ? (m_height - p.y) / std::max(dt * 4, 1e-3f) : 0;
    body->SetVelocity(Vec3(vx, vy, speed));
    body->SetAngularVelocity(Vec3(0));
    Quat q = body->rotation();
    // |w| is the cosine of half the angle, so tilts under about 1.6 degrees are left alone.
    if (std::fabs(q.w) < 0.9999f) transform()->SetRotation(Quat(1, 0, 0, 0));
}

} // namespace ih
