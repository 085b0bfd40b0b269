#include "game/enemies/Enemy.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/EnemyStateDictionary.h"
#include "game/framework/TargetData.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"

#include <algorithm>

namespace ih {

IH_REGISTER_COMPONENT(Enemy);

namespace {
constexpr float kAvoidForce = 0.2f;
constexpr int kTruckModels = 8; // GameEnums::Truck members
constexpr int kGunKinds = 9;    // GameEnums::Gun members, None included
constexpr int kMaxFirePointType = 7;

void SetLayerRecursively(Transform* t, int layer) {
    t->gameObject()->SetLayer(layer);
    for (int i = 0; i < t->childCount(); ++i)
        SetLayerRecursively(t->GetChild(i), layer);
}

/// The mount of the truck's body model (its first child), or null.
Transform* BodyMount(Truck& truck) {
    Transform* t = truck.transform();
    return t->childCount() > 0 ? t->GetChild(0) : nullptr;
}
} // namespace

void Enemy::VisitFields(FieldVisitor& v) {
    v.Field("followType", followType);
    v.Field("sensorsPosition", sensorsPosition);
    v.Field("sensorsLength", sensorsLength);
    v.Field("sideSensorsOffset", sideSensorsOffset);
    v.Field("sensorsAngle", sensorsAngle);
}

void Enemy::CreateStateDictionary() {
    EnemyStateDictionary::CreateStateDictionary();
}

void Enemy::Awake() {
    // The target record is made with the pooled object, not at its first launch in play.
    if (!m_targetData) m_targetData = std::make_shared<TargetData>();
}

// Enemies take part in the frame tick only; they have nothing to do per physics tick.
void Enemy::OnEnable() {
    customUpdates().push_back(this);
}

void Enemy::OnDisable() {
    RemoveFirst(customUpdates(), this);
    Unsubscribe();
}

void Enemy::RestoreBodyLayer() {
    Truck* t = truck.Get();
    Transform* mount = t ? BodyMount(*t) : nullptr;
    if (!mount) return;
    for (int i = 0; i < mount->childCount(); ++i)
        SetLayerRecursively(mount->GetChild(i), m_bodyLayer);
}

void Enemy::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    if (Truck* t = truck.Get())
        if (EntityCondition* condition = t->trucksCondition.Get())
            condition->OnZeroCondition.Remove<&Enemy::ReturnObjectsToPool>(this);
}

void Enemy::AwakeEnemy() {
    truck = GetComponent<Truck>();
    Truck* t = truck.Get();
    if (!t) {
        Debug::LogError(gameObject()->name() + " is an enemy without a Truck");
        return;
    }
    // A pool that came round to an enemy still out would otherwise mount a second body and fire
    // point on it and lose the first ones.
    if (m_launched && t->truckData()) {
        RestoreBodyLayer();
        t->truckData()->ReturnObjectsToPool(*t);
    }
    followTypeStateController.emplace(this);
    t->SetUpTruck();
    // The body's colliders take the enemy's layer, so that rays and blasts against the damageable
    // layers find it (the touch that picks a target, rockets); it gets its own back on return.
    if (Transform* mount = BodyMount(*t))
        for (int i = 0; i < mount->childCount(); ++i) {
            Transform* body = mount->GetChild(i);
            m_bodyLayer = body->gameObject()->layer();
            SetLayerRecursively(body, gameObject()->layer());
        }
    EntityCondition* condition = t->trucksCondition.Get();
    if (condition && !m_subscribed) {
        condition->OnZeroCondition.Add<&Enemy::ReturnObjectsToPool>(this);
        m_subscribed = true;
    }
    if (State<Enemy>* state = EnemyStateDictionary::StateFor(followType))
        followTypeStateController->ChangeState(state);
    else
        Debug::LogError(gameObject()->name() + ": no driving state for its follow type; call "
                                               "EnemyStateDictionary::CreateStateDictionary first");
    Transform* sensors = sensorsPosition.Get();
    if (!sensors) sensors = transform();
    sideSensorsOffsetVec = sensors->right() * sideSensorsOffset;
    sensorsStartPos = sensors->position();
    sensorsRSidePos = sensorsStartPos + sideSensorsOffsetVec;
    sensorsLSidePos = sensorsStartPos - sideSensorsOffsetVec;
    if (condition)
        condition->ResetCondition(
            float(EnemyHandler::EnemyConditionCalculatedFromPlayerLevelAndComplexity()));
    m_launched = true;
}

void Enemy::RandomizeData() {
    Truck* t = truck.Get();
    TruckData* data = t ? t->truckData().get() : nullptr;
    if (!data) return;
    data->truckType = GameEnums::Truck(Random::Range(0, kTruckModels));
    data->firePointType = GameEnums::FirePointType(
        std::clamp(EnemyHandler::RandomFirePointTypeFromComplexity(), 0, kMaxFirePointType));
    const EnemyHandler::GunDataTypeList list = EnemyHandler::PossibleGunDataTypesFromComplexity();
    if (!data->firePointData) return;
    for (GunConfiguration& config : data->firePointData->gunsConfigurations) {
        config.gunType = GameEnums::Gun(Random::Range(1, kGunKinds));
        // An empty list (a complexity outside the three) leaves the tuning as it was.
        if (list.count > 0)
            config.gunDataType = GameEnums::GunDataType(list.codes[size_t(Random::Range(0, list.count))]);
    }
}

void Enemy::InjectNewTargetData(Rigidbody* targetRigidbody) {
    // The record is reused in place from launch to launch so that launching allocates nothing;
    // only this enemy's guns hold it.
    if (!m_targetData) m_targetData = std::make_shared<TargetData>();
    m_targetData->target_rigidbody = targetRigidbody;
    m_targetData->target_condition = nullptr;
    Truck* t = truck.Get();
    // Static guns fire along their mounting and need no target.
    if (FirePoint* fp = t ? t->firePoint.Get() : nullptr)
        fp->SetUpTargets(m_targetData, GameEnums::TrackingGroup::FirstTrackingGroup);
}

Rigidbody* Enemy::targetRigidbody() const {
    return m_targetData ? m_targetData->target_rigidbody.Get() : nullptr;
}

void Enemy::ReTracePath(std::vector<Node*>* newPath) {
    path = newPath;
    targetIndex = 0;
    if (PathCheck()) currentNode = (*path)[0];
}

float Enemy::AvoidForce() {
    Transform* sensors = sensorsPosition.Get();
    if (!sensors) sensors = transform();
    if (m_sensorMask == -1) {
        const int ignore = LayerMask::NameToLayer("Ignore Raycast");
        m_sensorMask = int(ignore >= 0 ? ~(1u << ignore) : LayerMask::kEverything);
    }
    sensorsStartPos = sensors->position();
    sensorsRSidePos = sensorsStartPos + sideSensorsOffsetVec;
    sensorsLSidePos = sensorsStartPos - sideSensorsOffsetVec;
    const Vec3 up = sensors->up(), forward = sensors->forward();
    const Vec3 rightRay = Math::AngleAxis(sensorsAngle, up) * forward;
    const Vec3 leftRay = Math::AngleAxis(-sensorsAngle, up) * forward;
    const uint32_t mask = uint32_t(m_sensorMask);
    float force =
        Physics::Raycast(sensorsRSidePos, rightRay, m_hit, sensorsLength, mask) ? -kAvoidForce : 0.f;
    if (Physics::Raycast(sensorsLSidePos, leftRay, m_hit, sensorsLength, mask)) {
        avoiding = true;
        force += kAvoidForce;
    } else {
        avoiding = false;
    }
    return force;
}

void Enemy::AttackTarget() {
    Truck* t = truck.Get();
    Rigidbody* target = targetRigidbody();
    if (!t || !target) return;
    const float distance = glm::length(target->position() - t->transform()->position());
    if (distance < kAttackDistance)
        if (FirePoint* fp = t->firePoint.Get()) {
            fp->FirstTrackingAttack();
            fp->StaticAttack();
        }
    if (distance > kLeaveDistance) ReturnObjectsToPool();
}

void Enemy::CustomUpdate() {
    if (followTypeStateController) followTypeStateController->UpdateMachine();
    AttackTarget();
}

void Enemy::ReturnObjectsToPool() {
    if (!gameObject()->activeSelf()) return;
    Truck* t = truck.Get();
    if (m_launched && t && t->truckData()) {
        RestoreBodyLayer();
        t->truckData()->ReturnObjectsToPool(*t);
    }
    m_launched = false;
    gameObject()->SetActive(false);
}

} // namespace ih
