#include "game/weapons/EntityCondition.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/CachedParticles.h"

namespace ih {

IH_REGISTER_COMPONENT(EntityCondition);

namespace {
// Bodies heavier than this (kg) count as heavy traffic: they hurt when they are the faster party.
constexpr float kHeavyMass = 30000.f;
} // namespace

void EntityCondition::VisitFields(FieldVisitor& v) {
    v.Field("explosionCount", explosionCount);
    v.Field("onEnableInvincibleTime", onEnableInvincibleTime);
    v.Field("currentCondition", m_currentCondition);
    v.Field("maxCondition", m_maxCondition);
    v.Field("bigExplosionName", bigExplosionName);
}

void EntityCondition::Awake() {
    m_groundLayers = LayerMask::GetMask({"Ground", "Terrain"});
    // Room for the owner's, the player's (target or rammed) and the session's listeners, so that
    // being picked as a target in play subscribes without allocating.
    OnZeroCondition.Reserve(kListenerRoom);
    OnCurrentConditionChanged.Reserve(kListenerRoom);
}

void EntityCondition::OnEnable() {
    // The pool holder may be woken after this object was first switched on; ask again each time.
    if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) effectPooler = holder->EffectPooler;
    StartCoroutine(InvincibleRoutine());
}

Routine EntityCondition::InvincibleRoutine() {
    invincible = true;
    co_await WaitForSecondsRealtime{float(onEnableInvincibleTime)};
    invincible = false;
}

void EntityCondition::ResetCondition(float value) {
    m_currentCondition = value;
    m_maxCondition = value;
}

void EntityCondition::AddDamage(float amount) {
    if (invincible) return;
    m_currentCondition -= amount;
    CheckMyHealth();
}

void EntityCondition::AddHealth(float amount) {
    m_currentCondition += amount;
    CheckMyHealth();
}

void EntityCondition::CheckMyHealth() {
    OnCurrentConditionChanged.Invoke();
    if (m_currentCondition < kDeathThreshold) ZeroConditionInvoke();
    if (m_currentCondition > m_maxCondition) m_currentCondition = m_maxCondition;
}

void EntityCondition::ZeroConditionInvoke() {
    OnZeroCondition.Invoke();
    DeathSequence();
}

void EntityCondition::DeathSequence() {
    const int n = explosionCount;
    const Vec3 origin = transform()->position();
    if (!effectPooler)
        if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) effectPooler = holder->EffectPooler;
    for (int i = 0; i < n; ++i) {
        // Integer division on purpose: small counts stay in a tight cluster below the entity.
        randomExplosionPosition = Vec3(float(Random::Range(-(n / 5), n / 5)), float(Random::Range(-n, n / 2)),
                                       float(Random::Range(-(n / 3), n / 3)));
        if (!effectPooler) continue;
        GameObject* boom =
            effectPooler->Spawn(bigExplosionName, origin + randomExplosionPosition, Quat(1, 0, 0, 0));
        if (!boom) continue;
        if (auto* particles = boom->GetComponent<CachedParticles>()) particles->PlayParticles();
    }
    gameObject()->SetActive(false);
}

void EntityCondition::OnCollisionEnter(const Collision& c) {
    GameObject* other = c.collider ? c.collider->gameObject() : c.gameObject;
    if (other && other->layer() >= 0 && (m_groundLayers >> other->layer() & 1u)) return;
    const Vec3 rv = c.relativeVelocity;
    const float s = glm::dot(rv, rv);
    if (!c.rigidbody) {
        AddDamage(6.f * s);
        return;
    }
    if (c.rigidbody->mass() > kHeavyMass) {
        const Vec3 v = c.rigidbody->velocity();
        const Vec3 u = v - rv; // this entity's own velocity
        if (glm::dot(v, v) > glm::dot(u, u))
            AddDamage(3.f * s);
        else
            AddHealth(s);
        return;
    }
    AddHealth(s / 3.f);
}

} // namespace ih
