#pragma once
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"

namespace ih {

/// Circles its object round a point while looking at it (showroom cameras, menu backdrops).
class CameraOrbit final : public Component {
    IH_COMPONENT(CameraOrbit)
public:
    CameraOrbit() { UseTicks(kTickLate); }

    /// World point circled and looked at.
    Vec3 center{0, 0, 0};
    /// Horizontal distance from the centre, metres (> 0).
    float radius = 12;
    /// Height above the centre, metres.
    float height = 5;
    /// Degrees per second of game time; positive turns clockwise seen from above.
    float degreesPerSecond = 20;
    /// Angle at the start, degrees: 0 puts the object on the -z side, looking along +z.
    float startAngle = 0;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    /// Current angle in degrees.
    float angle() const { return m_angle; }

private:
    void Place();
    float m_angle = 0;
};

} // namespace ih
