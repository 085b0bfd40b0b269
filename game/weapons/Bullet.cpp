#include "game/weapons/Bullet.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/data/BattleUnitData.h"
#include "game/data/Data.h"
#include "game/framework/RunStatistics.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/CachedParticles.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/ImpactSounds.h"

#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(Bullet);

void Bullet::VisitFields(FieldVisitor& v) {
    v.Field("battleUnitDataToCopy", battleUnitDataToCopy);
    v.Field("hitSparkName", hitSparkName);
}

void Bullet::SetBattleUnitData(std::shared_ptr<BattleUnitData> data) {
    m_data = std::move(data);
    rayDistance = m_data ? m_data->speed * kRaySeconds : 0.f;
}

void Bullet::Awake() {
    _transform = transform();
    _gameObject = gameObject();
    ImpactSounds::Preload();
    // Every bullet owns its copy, so tuning one in play never leaks into the authored kind.
    SetBattleUnitData(battleUnitDataToCopy
                          ? std::static_pointer_cast<BattleUnitData>(battleUnitDataToCopy->Clone())
                          : std::make_shared<BattleUnitData>());
}

void Bullet::PrepareAhead() {
    ImpactSounds::Prefetch();
}

void Bullet::OnEnable() {
    // Frame ticks only: a bullet has nothing to do in physics ticks.
    customUpdates().push_back(this);
    StartCoroutine(LifeRoutine());
}

void Bullet::OnDisable() {
    RemoveFirst(customUpdates(), this);
}

Routine Bullet::LifeRoutine() {
    co_await WaitForSecondsRealtime{kLifetime};
    Deactivate();
}

void Bullet::Fly() {
    _forwardDirection = _transform->forward();
    _deltaPosition = _forwardDirection * (Time::deltaTime() * m_data->speed);
    _transform->SetPosition(_transform->position() + _deltaPosition);
    SearchTargets();
}

void Bullet::SearchTargets() {
    if (!Physics::Raycast(_transform->position(), _forwardDirection, m_hit, rayDistance,
                          m_data->interactibleWith.value))
        return;
    // Whatever it meets stops it, with or without a condition to damage.
    EntityCondition* condition =
        m_hit.collider ? m_hit.collider->gameObject()->GetComponentInParent<EntityCondition>() : nullptr;
    ImpactSounds::Play(m_hit.point, condition != nullptr);
    SetDamage(condition);
    HitSpark();
    Deactivate();
}

void Bullet::HitSpark() {
    if (hitSparkName.empty()) return;
    // The pools are woken after the guns' bullets are made; ask once, at the first hit.
    if (!m_askedForPool) {
        if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) m_effectPooler = holder->EffectPooler;
        m_askedForPool = m_effectPooler != nullptr;
    }
    if (!m_effectPooler) return;
    // The sparks fly back out of the surface, towards where the bullet came from.
    const Vec3 out = glm::dot(m_hit.normal, m_hit.normal) > 0.5f ? m_hit.normal : -_forwardDirection;
    if (GameObject* spark = m_effectPooler->Spawn(
            hitSparkName, m_hit.point,
            Math::LookRotation(out, std::abs(out.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0))))
        if (auto* particles = spark->GetComponent<CachedParticles>()) particles->PlayParticles();
}

void Bullet::SetDamage(EntityCondition* targetToHit) {
    if (!targetToHit) return;
    RunStatistics::guns.hits++;
    targetToHit->AddDamage(m_data->damage);
}

void Bullet::Deactivate() {
    _gameObject->SetActive(false);
}

} // namespace ih
