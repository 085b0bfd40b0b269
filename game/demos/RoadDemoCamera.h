#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/MathUtil.h"

namespace ih {

class GameObject;

/// Keeps the road demo's camera behind and above the driven body, looking down the road.
class RoadDemoCamera final : public Component {
    IH_COMPONENT(RoadDemoCamera)
public:
    /// The object followed.
    Handle<GameObject> target;
    /// Camera position relative to the target, metres (world axes).
    Vec3 offset{0, 8, -16};
    /// Point looked at, relative to the target, metres (world axes).
    Vec3 lookAhead{0, 1, 14};

    RoadDemoCamera();
    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

private:
    void Follow();
};

} // namespace ih
