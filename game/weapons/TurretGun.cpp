#include "game/weapons/TurretGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunAnglesData.h"
#include "game/data/GunData.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/weapons/CachedParticles.h"
#include "game/weapons/GunCommon.h"

namespace ih {

IH_REGISTER_COMPONENT(TurretGun);

void TurretGun::VisitFields(FieldVisitor& v) {
    v.Field("targetingSpeedImprove", targetingSpeedImprove);
    v.Field("rateOfFireImprove", rateOfFireImprove);
    v.Field("head", head);
    v.Field("headHolder", headHolder);
    v.Field("gunsBarrels", gunsBarrels);
    v.Field("fireEffect", fireEffect);
}

void TurretGun::Awake() {
    m_head = head ? head->transform() : transform();
    m_headHolder = headHolder ? headHolder->transform() : transform();
    m_headHolderRoot = m_headHolder->parent() ? m_headHolder->parent() : transform();
    m_barrels.clear();
    gunsBarrelsUpDirections.clear();
    for (auto& b : gunsBarrels) {
        Transform* t = b ? b->transform() : m_head;
        m_barrels.push_back(t);
        gunsBarrelsUpDirections.push_back(t->up());
    }
    turretShotSource = GetComponentInChildren<AudioSource>(true);
    SetAnglesData(nullptr);
    battleUnitPooler = GunCommon::BattleUnitPool();
}

void TurretGun::SetGunData(GameEnums::GunDataType gunDataType) {
    m_gunData = GunCommon::LookUp(GunCommon::Returners()->TurretGunDataReturner, gunDataType, gameObject());
}

void TurretGun::SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) {
    m_angles = anglesData ? std::move(anglesData) : GunCommon::DefaultAngles();
    // A remount starts from a fresh orientation: what the gun last saw on its previous owner no
    // longer holds (a gun that lost its target there would otherwise stay silent here).
    targetIsVisible = true;
    m_spreadReady = false;
    if (m_head) m_head->SetLocalRotation(Quat(1, 0, 0, 0));
    if (m_headHolder) m_headHolder->SetLocalRotation(Quat(1, 0, 0, 0));
    transform()->SetLocalRotation(Math::Euler(0.f, float(m_angles->StartDirectionAngle), 0.f));
}

void TurretGun::SetTargetData(std::shared_ptr<TargetData> target) {
    m_targetData = std::move(target);
    targetIsVisible = true;
}

void TurretGun::Fire() {
    if (!GunCommon::ReadyToFire(m_gunData, m_targetData, m_battleType, gameObject(), m_reportedNoTarget))
        return;
    const float now = Time::time();
    // Only aiming can hide a target; a static gun fires at its rate whatever the direction.
    const bool visible = targetIsVisible || m_battleType != GameEnums::BattleType::Tracking;
    if (now >= fireTimer && visible) {
        fireTimer = now + m_gunData->rateofFire + Random::Range(0.01f, 0.05f) - rateOfFireImprove;
        if (!battleUnitPooler) battleUnitPooler = GunCommon::BattleUnitPool();
        // A freshly mounted gun has no spread yet; without this its first volley would leave along
        // the world's forward instead of its barrels'.
        if (!m_spreadReady) CalculateBulletsSpread();
        for (size_t i = 0; i < m_barrels.size(); ++i) {
            if (battleUnitPooler && battleUnitPooler->Spawn(m_gunData->battleUnit, m_barrels[i]->position(),
                                                            bulletSpreadedRotation))
                RunStatistics::guns.shots++;
            if (i < fireEffect.size())
                if (CachedParticles* effect = fireEffect[i].Get()) effect->PlayParticles();
        }
        if (turretShotSource && !turretShotSource->isPlaying()) turretShotSource->Play();
    }
    if (m_battleType == GameEnums::BattleType::Tracking) LookAtTarget();
    CalculateBulletsSpread();
}

void TurretGun::LookAtTarget() {
    Rigidbody* body = m_targetData ? m_targetData->target_rigidbody.Get() : nullptr;
    if (!body) return;
    const Vec3 aim = body->transform()->position() + 0.1f * body->velocity() - m_headHolderRoot->up();
    const GunCommon::AimResult r = GunCommon::Aim(aim, *m_headHolderRoot, *m_headHolder, *m_head, *m_angles,
                                                  m_gunData->targetingSpeed + targetingSpeedImprove);
    angleBtwn_targetDirZY_hhFWD = r.elevation;
    angleBtwn_targetDirXZ_hhrootFWD = r.yaw;
    targetIsVisible = r.visible;
}

void TurretGun::CalculateBulletsSpread() {
    m_spreadReady = true;
    nextSpreadStep = m_gunData->spreadCurve.Evaluate(fireTimer) * m_gunData->spreadForce;
    // The whole next volley leaves with one rotation, the last barrel's; the others' would only
    // be overwritten, so they are not worked out.
    if (m_barrels.empty() || gunsBarrelsUpDirections.size() < m_barrels.size()) return;
    const size_t last = m_barrels.size() - 1;
    rotationFromCurve = Math::AngleAxis(nextSpreadStep, gunsBarrelsUpDirections[last]);
    bulletSpreadedRotation = m_barrels[last]->rotation() * rotationFromCurve;
}

} // namespace ih
