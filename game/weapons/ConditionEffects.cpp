#include "game/weapons/ConditionEffects.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/ImpactPulse.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ih {

IH_REGISTER_COMPONENT(ConditionEffects);

namespace {
// Room for the meshes of the biggest vehicle with its guns mounted; more are left unflashed.
constexpr size_t kMeshRoom = 320;
const Color kFlashColor{1, 1, 1, 1};
} // namespace

void ConditionEffects::VisitFields(FieldVisitor& v) {
    v.Field("smokeBelow", smokeBelow);
    v.Field("flashOnHit", flashOnHit);
    v.Field("playerFeedback", playerFeedback);
    v.Field("smokePath", smokePath);
    v.Field("flashFrames", flashFrames);
    v.Field("fullRamSpeed", fullRamSpeed);
    v.Field("fullHitShare", fullHitShare);
}

void ConditionEffects::Awake() {
    UseTicks(kTickUpdate);
    m_painted.reserve(kMeshRoom);
    if (!smokePath.empty())
        if (Transform* t = transform()->Find(smokePath)) m_smoke = t->gameObject()->GetComponent<ParticleSystem>();
    if (EntityCondition* c = GetComponent<EntityCondition>()) {
        m_condition = c;
        c->OnCurrentConditionChanged.Add<&ConditionEffects::OnConditionChanged>(this);
    }
}

void ConditionEffects::OnDestroy() {
    if (EntityCondition* c = m_condition.Get())
        c->OnCurrentConditionChanged.Remove<&ConditionEffects::OnConditionChanged>(this);
}

void ConditionEffects::OnEnable() {
    // A pooled vehicle comes back whole: its condition is reset by its owner after this.
    m_last = std::numeric_limits<float>::max();
    if (m_smoke) m_smoke->Stop(true);
}

void ConditionEffects::OnDisable() {
    EndFlash();
    if (m_smoke) m_smoke->Stop(false);
}

void ConditionEffects::OnConditionChanged() {
    EntityCondition* c = m_condition.Get();
    if (!c) return;
    const float now = c->currentCondition();
    // Until the first reading after a switch-on the vehicle counts as whole (its owner has just
    // reset the condition, which fires nothing).
    const float before = m_last == std::numeric_limits<float>::max() ? c->maxCondition() : m_last;
    const float lost = before - now;
    if (lost > 0) {
        if (flashOnHit) StartFlash();
        if (playerFeedback && c->maxCondition() > 0)
            ImpactPulse::Kick(0.35f + 0.65f * std::min(1.f, lost / (fullHitShare * c->maxCondition())),
                              Time::time());
    }
    m_last = std::min(now, c->maxCondition());
    UpdateSmoke();
}

void ConditionEffects::UpdateSmoke() {
    EntityCondition* c = m_condition.Get();
    if (!m_smoke || !c) return;
    const float now = c->currentCondition();
    const bool burning = now < smokeBelow * c->maxCondition() && now >= EntityCondition::kDeathThreshold;
    if (burning && !m_smoke->isEmitting())
        m_smoke->Play();
    else if (!burning && m_smoke->isEmitting())
        m_smoke->Stop(false);
}

void ConditionEffects::StartFlash() {
    if (m_flashLeft == 0) {
        // The meshes are gathered at the hit: the body and guns are mounted after this wakes.
        m_painted.clear();
        Paint(transform());
    }
    m_flashLeft = std::max(1, flashFrames);
}

void ConditionEffects::Paint(Transform* t) {
    // A walk of our own rather than a search into a list: it stops at the room made up front, so a
    // vehicle with more parts than that flashes partly instead of allocating in play.
    GameObject* go = t->gameObject();
    if (!go->activeSelf()) return;
    if (MeshRenderer* r = go->GetComponent<MeshRenderer>()) {
        if (m_painted.size() == m_painted.capacity()) return;
        m_painted.push_back({r, r->color, r->emission});
        r->color = Color(kFlashColor.x, kFlashColor.y, kFlashColor.z, r->color.w);
        r->emission = 1;
    }
    for (int i = 0; i < t->childCount(); ++i)
        Paint(t->GetChild(i));
}

void ConditionEffects::EndFlash() {
    for (const Painted& p : m_painted)
        if (MeshRenderer* r = p.renderer.Get()) {
            r->color = p.color;
            r->emission = p.emission;
        }
    m_painted.clear();
    m_flashLeft = 0;
}

void ConditionEffects::Update() {
    if (m_flashLeft > 0 && --m_flashLeft == 0) EndFlash();
}

void ConditionEffects::OnCollisionEnter(const Collision& c) {
    if (!playerFeedback || !c.rigidbody || fullRamSpeed <= 0) return;
    // Only a real ram jolts: grazing the kerb or settling on the road does not.
    const float speed = std::sqrt(glm::dot(c.relativeVelocity, c.relativeVelocity));
    if (speed < 0.25f * fullRamSpeed) return;
    ImpactPulse::Kick(std::min(1.f, speed / fullRamSpeed), Time::time());
}

} // namespace ih
