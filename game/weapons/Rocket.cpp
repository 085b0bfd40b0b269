#include "game/weapons/Rocket.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/BattleUnitData.h"
#include "game/data/Data.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/CachedParticles.h"
#include "game/weapons/EntityCondition.h"

namespace ih {

IH_REGISTER_COMPONENT(Rocket);

namespace {
void PlayEffect(GameObject* effect) {
    if (!effect) return;
    if (auto* particles = effect->GetComponent<CachedParticles>()) particles->PlayParticles();
}
} // namespace

void Rocket::VisitFields(FieldVisitor& v) {
    v.Field("battleUnitDataToCopy", battleUnitDataToCopy);
    v.Field("smallExplosionName", smallExplosionName);
    v.Field("rocketTrailName", rocketTrailName);
}

void Rocket::Awake() {
    _transform = transform();
    _gameObject = gameObject();
    m_data = battleUnitDataToCopy ? std::static_pointer_cast<BattleUnitData>(battleUnitDataToCopy->Clone())
                                  : std::make_shared<BattleUnitData>();
    m_noTarget = std::make_shared<TargetData>();
    targetData = m_noTarget;
    isLaunched = false;
    if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) effectPooler = holder->EffectPooler;
    hits.reserve(16);
}

void Rocket::Launch(std::shared_ptr<TargetData> target) {
    // Without a target (a static launcher) it flies straight on an empty record of its own, made
    // once, so that launching allocates nothing.
    if (target) {
        targetData = std::move(target);
    } else {
        *m_noTarget = TargetData{};
        targetData = m_noTarget;
    }
    isLaunched = true;
    if (EffectPool()) {
        GameObject* t = effectPooler->Spawn(rocketTrailName, _transform->position(), _transform->rotation());
        trail = t;
        PlayEffect(t);
    }
    // A rocket taken over by a later launch while still in flight gets a fresh fuse.
    StopCoroutine(m_fuse);
    m_fuse = StartCoroutine(FuseRoutine());
}

ObjectPoolerBase* Rocket::EffectPool() {
    // Battle units are cloned before the effect pool wakes, so the pool may come later than Awake.
    if (!effectPooler)
        if (ObjectPoolersHolder* holder = Data::objectPoolersHolder()) effectPooler = holder->EffectPooler;
    return effectPooler.get();
}

Routine Rocket::FuseRoutine() {
    co_await WaitForSecondsRealtime{kFuseSeconds};
    Explosion();
}

void Rocket::Fly() {
    if (!isLaunched) return;
    _forwardDirection = _transform->forward();
    _deltaPosition = _forwardDirection * (Time::deltaTime() * m_data->speed);
    _transform->SetPosition(_transform->position() + _deltaPosition);
    if (m_data->battleType == GameEnums::BattleType::Tracking && targetData) {
        Rigidbody* body = targetData->target_rigidbody.Get();
        if (body && body->gameObject()->activeInHierarchy()) {
            const Vec3 toTarget = body->transform()->position() - _transform->position();
            // Half the remaining turn each frame: quick to lock on, never an instant snap.
            if (glm::dot(toTarget, toTarget) > 1e-8f)
                _transform->SetRotation(
                    Math::Slerp(_transform->rotation(), Math::LookRotation(toTarget), 0.5f));
        }
    }
    if (GameObject* t = trail.Get())
        t->transform()->SetPositionAndRotation(_transform->position(), _transform->rotation());
    SearchTargets();
}

void Rocket::SearchTargets() {
    if (Physics::CheckSphere(_transform->position(), m_data->speed * kProximityPerSpeed,
                             m_data->interactibleWith.value))
        Explosion();
}

void Rocket::Explosion() {
    const Vec3 centre = _transform->position();
    Physics::OverlapSphere(centre, m_data->damageRadius, hits, m_data->damageable.value);
    // One call per collider: a target with two colliders in the blast is damaged twice.
    for (Collider* c : hits)
        SetDamage(c->gameObject()->GetComponentInParent<EntityCondition>());
    Deactivate();
    if (EffectPool()) PlayEffect(effectPooler->Spawn(smallExplosionName, centre, Quat(1, 0, 0, 0)));
}

void Rocket::SetDamage(EntityCondition* targetToHit) {
    if (!targetToHit) return;
    RunStatistics::guns.hits++;
    const float distance = Math::Distance(_transform->position(), targetToHit->transform()->position());
    targetToHit->AddDamage(m_data->damage - kFallOffPerMetre * distance);
}

void Rocket::Deactivate() {
    _gameObject->SetActive(false);
}

} // namespace ih
