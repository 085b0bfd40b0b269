#include "game/enemies/RoadBlock.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/IdleState.h"
#include "game/enemies/RoadBlockData.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Truck.h"
#include "game/weapons/CachedParticles.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/weapons/Gun.h"

#include <algorithm>

namespace ih {

IH_REGISTER_COMPONENT(RoadBlock);

namespace {
// Fire point types 0..6: every type but DCMP_FPType, whose container guns have no place on a
// barricade.
constexpr int kFirePointTypes = 7;
constexpr int kExplosions = 10;

void Explode(ObjectPoolerBase& effects, std::string_view tag, const Vec3& at) {
    GameObject* boom = effects.Spawn(tag, at, Quat(1, 0, 0, 0));
    if (!boom) return;
    if (auto* particles = boom->GetComponent<CachedParticles>()) particles->PlayParticles();
}
} // namespace

void RoadBlock::VisitFields(FieldVisitor& v) {
    v.Field("roadBlockData", roadBlockData);
    v.Field("conditionToDestroy", conditionToDestroy);
}

bool RoadBlock::isActive() const {
    return gameObject()->activeSelf();
}

// Roadblocks take part in the frame tick only.
void RoadBlock::OnEnable() {
    customUpdates().push_back(this);
}

void RoadBlock::OnDisable() {
    RemoveFirst(customUpdates(), this);
    // Switching off ends the idle routines, which would leave their enemies standing for good.
    for (StoppedEnemy& s : m_stopped)
        if (s.enemy) Relaunch(s);
}

void RoadBlock::AwakeEvent(const Vec3& playerPosition) {
    // A roadblock that cannot be shot open would hold up the road and every later event.
    if (!roadBlockData) {
        Debug::LogError(gameObject()->name() + ": a roadblock without RoadBlockData");
        gameObject()->SetActive(false);
        return;
    }
    transform()->SetPosition(Vec3(0, 0, playerPosition.z + float(roadBlockData->zSpawnOffset)));
    roadBlockData->firePointType = GameEnums::FirePointType(Random::Range(0, kFirePointTypes));
    if (firePoint) roadBlockData->ReturnObjectsToPool(*this);
    activated = false;
    gameObject()->SetActive(true);
    roadBlockData->PermanentSetUpRoadBlock(*this);
    if (!firePoint) { // the pool has logged why
        ReturnObjectsToPool();
        return;
    }
    StartCoroutine(SetUpRoadBlock());
    DisableNearestObstacles();
}

Routine RoadBlock::SetUpRoadBlock() {
    SetUpConditions();
    SetUpTargets();
    co_await WaitForEndOfFrame{};
}

void RoadBlock::SetUpConditions() {
    FirePoint* fp = firePoint.Get();
    if (!fp || !roadBlockData) return;
    for (GunPoint& point : fp->gunsPoints) {
        GameObject* location = point.gunsLocation.Get();
        if (!location) continue;
        location->SetActive(true);
        if (auto* condition = location->GetComponent<EntityCondition>())
            condition->ResetCondition(roadBlockData->conditionPerGun);
    }
}

void RoadBlock::Awake() {
    // Records for every gun location a fire point can have, made with the pooled roadblock and
    // cleared at each arming, so that arming in play allocates nothing.
    m_records.resize(kMaxGunPoints);
    for (auto& r : m_records)
        r = std::make_shared<TargetData>();
    targets.reserve(kMaxGunPoints);
    // Its fire point is mounted on it at each arming; a pooled roadblock makes that room now.
    transform()->ReserveChildren(transform()->childCount() + 1);
}

void RoadBlock::SetUpTargets() {
    FirePoint* fp = firePoint.Get();
    const size_t n = std::min(fp ? fp->gunsPoints.size() : 0, m_records.size());
    targets.clear();
    for (size_t i = 0; i < n; ++i) {
        *m_records[i] = TargetData{};
        targets.push_back(m_records[i]);
    }
}

std::shared_ptr<TargetData> RoadBlock::NotNullTarget() const {
    bool any = false;
    for (const auto& slot : targets)
        any = any || (slot && slot->target_rigidbody.Get());
    if (!any) return nullptr;
    for (;;) {
        const auto& slot = targets[size_t(Random::Range(0, int(targets.size())))];
        if (slot->target_rigidbody.Get()) return slot;
    }
}

int RoadBlock::FindTargetBodies() {
    if (!roadBlockData || targets.empty()) return 0;
    const int n = Physics::OverlapSphereNonAlloc(transform()->position(), kTargetsRadius, m_found.data(),
                                                 int(m_found.size()), roadBlockData->damageable.value);
    int bodies = 0;
    for (int i = 0; i < n; ++i) {
        GameObject* go = m_found[size_t(i)]->gameObject();
        if (!go->GetComponentInParent<Truck>()) continue;
        m_foundBodies[size_t(bodies++)] = go->GetComponentInParent<Rigidbody>();
    }
    return bodies;
}

void RoadBlock::AssignTargets(int bodies) {
    for (int i = 0; i < bodies; ++i)
        targets[size_t(Random::Range(0, int(targets.size())))]->target_rigidbody = m_foundBodies[size_t(i)];
    if (FirePoint* fp = firePoint.Get())
        for (auto* group : {&fp->FirstTrackingGroupGuns, &fp->SecondTrackingGroupGuns})
            for (Gun* gun : *group)
                if (std::shared_ptr<TargetData> target = NotNullTarget())
                    gun->SetTargetData(std::move(target));
    activated = true;
}

void RoadBlock::SetTargets() {
    AssignTargets(FindTargetBodies());
}

void RoadBlock::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (go->GetComponentInParent<Truck>()) SetTargets();
    if (Enemy* enemy = go->GetComponentInParent<Enemy>()) StartCoroutine(EnemyStopAndLaunch(enemy));
}

RoadBlock::StoppedEnemy* RoadBlock::FindStopped(const Enemy* enemy) {
    for (StoppedEnemy& s : m_stopped)
        if (s.enemy.Get() == enemy) return &s;
    return nullptr;
}

void RoadBlock::Relaunch(StoppedEnemy& stopped) {
    Enemy* enemy = stopped.enemy.Get();
    State<Enemy>* previous = stopped.previous;
    stopped.enemy = nullptr;
    stopped.previous = nullptr;
    // A retired or relaunched enemy has a state of its own by now; only a standing one goes back.
    if (!enemy || !enemy->launched() || !enemy->followTypeStateController || !previous) return;
    if (enemy->followTypeStateController->currentState() == IdleState::Instance())
        enemy->followTypeStateController->ChangeState(previous);
}

Routine RoadBlock::EnemyStopAndLaunch(Handle<Enemy> handle) {
    Enemy* enemy = handle.Get();
    if (!enemy || !enemy->followTypeStateController) co_return;
    // An enemy that comes in again while it stands keeps the state it had before the first stop.
    StoppedEnemy* stopped = FindStopped(enemy);
    if (!stopped) {
        stopped = FindStopped(nullptr);
        if (!stopped) co_return;
        stopped->enemy = handle;
        stopped->previous = enemy->followTypeStateController->currentState();
    }
    const uint32_t stamp = ++stopped->stamp;
    enemy->followTypeStateController->ChangeState(IdleState::Instance());
    co_await WaitForSecondsRealtime{kEnemyStopSeconds};
    if (stopped->stamp == stamp) Relaunch(*stopped);
}

void RoadBlock::CustomUpdate() {
    if (firePoint) CheckCondition();
    if (activated) AttackTargets();
}

void RoadBlock::AttackTargets() {
    // Every empty slot asks for targets again. Nothing moves between the asks, so the trucks in
    // range are looked up once and dealt out at each ask as they would be by a fresh search.
    int bodies = -1;
    for (const auto& slot : targets) {
        Rigidbody* body = slot ? slot->target_rigidbody.Get() : nullptr;
        if (body && body->gameObject()->activeInHierarchy()) continue;
        if (bodies < 0) bodies = FindTargetBodies();
        AssignTargets(bodies);
    }
    FirePoint* fp = firePoint.Get();
    if (!fp) return;
    fp->StaticAttack();
    // A tracking gun whose truck has gone waits for the next search rather than being told to
    // fire at nothing.
    for (auto* group : {&fp->FirstTrackingGroupGuns, &fp->SecondTrackingGroupGuns})
        for (Gun* gun : *group)
            if (const auto& t = gun->targetData(); t && t->target_rigidbody.Get()) gun->Fire();
}

void RoadBlock::CheckCondition() {
    FirePoint* fp = firePoint.Get();
    if (!fp) return;
    float sum = 0;
    if (activated)
        for (GunPoint& point : fp->gunsPoints) {
            GameObject* location = point.gunsLocation.Get();
            auto* condition = location ? location->GetComponent<EntityCondition>() : nullptr;
            if (!condition) continue;
            const float c = condition->currentCondition();
            if (c < kGunStopCondition && location->transform()->childCount() > 0)
                if (Gun* gun = FirePointSetUp::GunOn(location->transform()->GetChild(0)->gameObject()))
                    fp->RemoveGun(gun);
            sum += c;
        }
    if (sum <= conditionToDestroy && activated) {
        activated = false;
        OpenRoad();
    }
}

void RoadBlock::OpenRoad() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    if (ObjectPoolerBase* effects = holder ? holder->EffectPooler.get() : nullptr) {
        const Vec3 at = transform()->position();
        for (int i = 0; i < kExplosions; ++i)
            Explode(*effects, "BigExplosion",
                    at + Vec3(float(Random::Range(-25, 25)), float(Random::Range(0, 2)),
                              float(Random::Range(-3, 3))));
        for (int i = 0; i < kExplosions; ++i)
            Explode(*effects, "SmallExplosion",
                    at + Vec3(float(Random::Range(-21, 21)), float(Random::Range(0, 2)),
                              float(Random::Range(-3, 3))));
    }
    ReturnObjectsToPool();
    gameObject()->SetActive(false);
}

void RoadBlock::ReturnObjectsToPool() {
    activated = false;
    if (roadBlockData) roadBlockData->ReturnObjectsToPool(*this);
}

void RoadBlock::DisableNearestObstacles() {
    Collider* own = gameObject()->GetComponentInChildren<Collider>(true);
    const Vec3 at = transform()->position();
    for (int i = 0; i < 4; ++i) {
        const int n = Physics::OverlapSphereNonAlloc(at + Vec3(float(i), 0, 0), kClearRadius, m_found.data(),
                                                     int(m_found.size()), kObstacleMask);
        for (int k = 0; k < n; ++k)
            if (m_found[size_t(k)] != own) m_found[size_t(k)]->gameObject()->SetActive(false);
    }
}

} // namespace ih
