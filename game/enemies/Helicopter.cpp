#include "game/enemies/Helicopter.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/HelicopterData.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

namespace ih {

IH_REGISTER_COMPONENT(Helicopter);

namespace {
constexpr int kFirePointTypes = 8; // GameEnums::FirePointType members
constexpr int kGunKinds = 9;       // GameEnums::Gun members, None included

Rigidbody* PlayerBody() {
    Player* player = PlayerHandler::PlayerInstance.Get();
    return player ? player->GetComponent<Rigidbody>() : nullptr;
}
} // namespace

void Helicopter::VisitFields(FieldVisitor& v) {
    v.Field("helicopterData", helicopterData);
    v.Field("mainRotor", mainRotor);
    v.Field("backRotor", backRotor);
}

// Helicopters take part in the frame tick only; they have nothing to do per physics tick.
void Helicopter::Awake() {
    // Its own copy of the data, its target record and room for the fire point it mounts are made
    // with the pooled helicopter, so that its first arming in play allocates nothing.
    UseOwnData();
    if (!m_targetData) m_targetData = std::make_shared<TargetData>();
    transform()->ReserveChildren(transform()->childCount() + 1);
}

void Helicopter::OnEnable() {
    customUpdates().push_back(this);
}

void Helicopter::OnDisable() {
    RemoveFirst(customUpdates(), this);
    // Switched off by something else than its own return (a scene going): a later zero condition
    // must not reach a helicopter that is no longer out.
    StopListening();
}

bool Helicopter::isActive() const {
    return gameObject()->activeSelf();
}

Rigidbody* Helicopter::targetRigidbody() const {
    return m_targetData ? m_targetData->target_rigidbody.Get() : nullptr;
}

void Helicopter::UseOwnData() {
    if (!helicopterData || helicopterData.get() == m_ownData) return;
    auto copy = std::static_pointer_cast<HelicopterData>(helicopterData->Clone());
    if (copy->firePointData)
        copy->firePointData = std::static_pointer_cast<FirePointData>(copy->firePointData->Clone());
    helicopterData = std::move(copy);
    m_ownData = helicopterData.get();
}

void Helicopter::AwakeEvent(const Vec3& playerPosition) {
    // An arming that was never given back (the object switched off and on by other means) would
    // otherwise leave its fire point and guns on the helicopter, lost to their pools.
    if (m_armed && helicopterData) helicopterData->ReturnFirePoint(*this);
    m_armed = false;
    StopListening();
    Rigidbody* player = PlayerBody();
    if (player && !player->gameObject()->activeInHierarchy()) {
        // The truck is already destroyed (the chase is ending): nobody to chase, nothing wrong.
        m_armed = true;
        ReturnObjectsToPool();
        return;
    }
    if (!helicopterData || !player) {
        Debug::LogError(gameObject()->name() +
                        (helicopterData ? " has no player truck to chase" : " has no HelicopterData") +
                        "; it goes back to its pool");
        m_armed = true; // so that the return below gives the object back
        ReturnObjectsToPool();
        return;
    }
    UseOwnData();
    RandomizeData();
    _transform = transform();
    _transform->SetPosition(playerPosition - Vec3(0, 0, float(helicopterData->zSpawnOffset)));
    condition = GetComponent<EntityCondition>();
    if (EntityCondition* own = condition.Get()) {
        own->OnZeroCondition.Add<&Helicopter::ReturnObjectsToPool>(this);
        m_listenedOwn = own;
    }
    helicopterData->PermanentSetUpHelicopter(*this);
    InjectNewTargetData(player);
    if (EntityCondition* own = condition.Get())
        own->ResetCondition(float(EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity()));
    canAttack = false;
    m_armed = true;
}

void Helicopter::RandomizeData() {
    HelicopterData* data = helicopterData.get();
    if (!data) return;
    data->firePointType = GameEnums::FirePointType(Random::Range(0, kFirePointTypes));
    if (!data->firePointData) return;
    const EnemyHandler::GunDataTypeList list = EnemyHandler::PossibleGunDataTypesFromComplexity();
    for (GunConfiguration& config : data->firePointData->gunsConfigurations) {
        config.gunType = GameEnums::Gun(Random::Range(1, kGunKinds));
        // An empty list (a complexity outside the three) leaves the tuning as it was.
        if (list.count > 0)
            config.gunDataType = GameEnums::GunDataType(list.codes[size_t(Random::Range(0, list.count))]);
    }
}

void Helicopter::ListenToTarget(EntityCondition* target) {
    if (m_listenedTarget.Get() == target) return; // armed again against the same truck: once only
    if (EntityCondition* old = m_listenedTarget.Get())
        old->OnZeroCondition.Remove<&Helicopter::ReturnObjectsToPool>(this);
    m_listenedTarget = target;
    if (target) target->OnZeroCondition.Add<&Helicopter::ReturnObjectsToPool>(this);
}

void Helicopter::StopListening() {
    if (EntityCondition* target = m_listenedTarget.Get())
        target->OnZeroCondition.Remove<&Helicopter::ReturnObjectsToPool>(this);
    m_listenedTarget = nullptr;
    if (EntityCondition* own = m_listenedOwn.Get())
        own->OnZeroCondition.Remove<&Helicopter::ReturnObjectsToPool>(this);
    m_listenedOwn = nullptr;
}

void Helicopter::InjectNewTargetData(Rigidbody* targetRigidbody) {
    // One record for the helicopter's whole life, changed in place, so arming allocates nothing;
    // the guns of the first tracking group share it.
    if (!m_targetData) m_targetData = std::make_shared<TargetData>();
    EntityCondition* target = targetRigidbody ? targetRigidbody->GetComponent<EntityCondition>() : nullptr;
    m_targetData->target_rigidbody = targetRigidbody;
    m_targetData->target_condition = target;
    ListenToTarget(target);
    if (FirePoint* fp = firePoint.Get())
        fp->SetUpTargets(m_targetData, GameEnums::TrackingGroup::FirstTrackingGroup);
}

void Helicopter::CustomUpdate() {
    if (!m_armed) return;
    if (!targetRigidbody()) {
        RotateRotors();
        return;
    }
    UpdatePosition();
    RotateRotors();
    UpdateRotation();
    Attack();
}

void Helicopter::UpdatePosition() {
    Rigidbody* target = targetRigidbody();
    if (!target || !helicopterData) return;
    Transform* self = _transform ? _transform : transform();
    const Vec3 p = target->position();
    const Vec3& offset = helicopterData->offsetFromTarget;
    const float lead = target->velocity().z * helicopterData->followLeadSeconds;
    followingVector = Vec3(p.x, offset.y, p.z - offset.z + lead);
    self->SetPosition(Math::Lerp(self->position(), followingVector, Math::Clamp01(Time::deltaTime())));
}

void Helicopter::RotateRotors() {
    // Turned by a step about the rotor's own axis rather than by rewriting its Euler angles, which
    // fold past 90 degrees and would swing the back rotor to and fro.
    rotorRotation = Vec3(kRotorStep, 0, 0);
    if (Transform* back = backRotor.Get()) back->Rotate(-rotorRotation);
    rotorRotation = Vec3(0, kRotorStep, 0);
    if (Transform* main = mainRotor.Get()) main->Rotate(-rotorRotation);
}

void Helicopter::UpdateRotation() {
    Rigidbody* target = targetRigidbody();
    if (!target) return;
    Transform* self = _transform ? _transform : transform();
    const Vec3 p = target->position();
    const Vec3 d = p - self->position();
    xOffset = d.x;
    Vec3 e = Math::EulerAngles(Math::LookRotation(d));
    targetForwardVelocity = target->velocity().z;
    zOffset_withVelocity = p.z + targetForwardVelocity - self->position().z;
    if (targetForwardVelocity > kAttackSpeed) {
        e.x += zOffset_withVelocity * kAttackPitchPerMetre;
        canAttack = true;
    } else {
        e.x = zOffset_withVelocity * kHoldPitchPerMetre;
        canAttack = false;
    }
    e.y = 0;
    e.z = xOffset * kRollPerMetre;
    followingVector = e;
    self->SetRotation(Math::Slerp(self->rotation(), Math::Euler(e), Math::Clamp01(Time::deltaTime())));
}

void Helicopter::Attack() {
    if (!canAttack) return;
    if (FirePoint* fp = firePoint.Get()) fp->FirstTrackingAttack();
}

void Helicopter::ReturnObjectsToPool() {
    StopListening();
    // Both conditions may run out in one frame, and the own condition's death sequence switches the
    // object off after this; each arming is given back once.
    if (!m_armed) return;
    m_armed = false;
    canAttack = false;
    if (helicopterData)
        helicopterData->ReturnObjectsToPool(*this);
    else
        gameObject()->SetActive(false);
}

} // namespace ih
