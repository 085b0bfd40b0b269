/*
 * Moves its object round a horizontal circle: Start sets the angle, LateUpdate advances it, and
 * both use Place to set position and facing.
 */
#include "engine/render/CameraOrbit.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(CameraOrbit);

void CameraOrbit::VisitFields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("degreesPerSecond", degreesPerSecond);
    v.Field("startAngle", startAngle);
    // The negated test also replaces a NaN radius.
    if (v.reading() && !(radius > 0.01f)) radius = 0.01f;
}

void CameraOrbit::Start() {
    m_angle = startAngle;
    Place();
}

void CameraOrbit::LateUpdate() {
    // Scaled by frame time: 20 degrees per second over 0.05 s adds 1 degree.
    m_angle = Math::Repeat(m_angle + degreesPerSecond * Time::deltaTime(), 360);
    Place();
}

void CameraOrbit::Place() {
    // Clockwise from above in a left-handed world: angle 0 at -z, 90 at -x.
    float a = m_angle * Math::kDeg2Rad;
    Vec3 p = center + Vec3(-std::sin(a) * radius, height, -std::cos(a) * radius);
    transform()->SetPosition(p);
    transform()->LookAt(center);
}

} // namespace ih
