/*
 * Places the camera from its target's position at start and again in each late tick, using
 * world-axis offsets, so it follows the body's movement but never its turning.
 */
#include "game/demos/RoadDemoCamera.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(RoadDemoCamera);

RoadDemoCamera::RoadDemoCamera() {
    UseTicks(kTickLate);
}

void RoadDemoCamera::VisitFields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("offset", offset);
    v.Field("lookAhead", lookAhead);
}

void RoadDemoCamera::Start() {
    Follow();
}

void RoadDemoCamera::LateUpdate() {
    Follow();
}

void RoadDemoCamera::Follow() {
    GameObject* t = target.Get();
    if (!t) return;
    Vec3 p = t->transform()->position();
    Vec3 eye = p + offset;
    transform()->SetPosition(eye);
    // p cancels out, leaving lookAhead - offset: (0, -7, 30) with the defaults.
    transform()->SetRotation(Math::LookRotation(p + lookAhead - eye));
}

} // namespace ih
