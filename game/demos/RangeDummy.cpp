/*
 * Moves a target to and fro by setting its velocity each fixed step, and tells its range when its
 * condition runs out, so that the range can call Revive.
 */
#include "game/demos/RangeDummy.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/weapons/EntityCondition.h"
#include "game/demos/ShootingRange.h"

namespace ih {

IH_REGISTER_COMPONENT(RangeDummy);

void RangeDummy::VisitFields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("halfWidth", halfWidth);
    v.Field("maxCondition", maxCondition);
}

void RangeDummy::Awake() {
    m_body = GetComponent<Rigidbody>();
    m_condition = GetComponent<EntityCondition>();
    m_start = transform()->position();
    if (m_condition) {
        m_condition->ResetCondition(maxCondition);
        m_condition->OnZeroCondition.Add<&RangeDummy::OnZeroCondition>(this);
    }
}

void RangeDummy::CustomFixedUpdate() {
    if (!m_body) return;
    const float x = transform()->position().x - m_start.x;
    // With a start at x = 100 and halfWidth 15 it turns back beyond 115 and below 85; in between
    // the direction is kept.
    if (x > halfWidth)
        m_direction = -1.f;
    else if (x < -halfWidth)
        m_direction = 1.f;
    m_body->SetVelocity(Vec3(m_direction * speed, 0, 0));
    m_body->SetAngularVelocity(Vec3(0));
}

void RangeDummy::OnZeroCondition() {
    if (m_range) m_range->DummyDown(this);
}

void RangeDummy::Revive() {
    transform()->SetPositionAndRotation(m_start, Quat(1, 0, 0, 0));
    gameObject()->SetActive(true);
    if (m_condition) m_condition->ResetCondition(maxCondition);
    // Sets off the other way than before it went down.
    m_direction = -m_direction;
}

} // namespace ih
