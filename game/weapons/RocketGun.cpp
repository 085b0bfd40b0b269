/*
 * Launches one rocket per barrel when the timer and the target's visibility allow, then turns the
 * mount toward the target. Fire launches before it aims, so a volley leaves along the barrels as
 * the previous call left them, and the visibility found by that earlier aim decides whether it
 * leaves at all. Awake must run before any aiming, which works on the transforms resolved there.
 */
#include "game/weapons/RocketGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunAnglesData.h"
#include "game/data/GunData.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/weapons/GunCommon.h"
#include "game/weapons/Rocket.h"

namespace ih {

IH_REGISTER_COMPONENT(RocketGun);

void RocketGun::VisitFields(FieldVisitor& v) {
    v.Field("head", head);
    v.Field("headHolder", headHolder);
    v.Field("gunsBarrels", gunsBarrels);
    v.Field("staticRocketName", staticRocketName);
}

void RocketGun::Awake() {
    m_head = head ? head->transform() : transform();
    m_headHolder = headHolder ? headHolder->transform() : transform();
    // The parent is the frame that yaw is measured in; a holder without a parent uses the gun
    // itself.
    m_headHolderRoot = m_headHolder->parent() ? m_headHolder->parent() : transform();
    m_barrels.clear();
    for (auto& b : gunsBarrels)
        m_barrels.push_back(b ? b->transform() : m_head);
    rocketLaunchSource = GetComponentInChildren<AudioSource>(true);
    // Has to follow the lookups above, because it resets the head and holder through the pointers
    // they set.
    SetAnglesData(nullptr);
    battleUnitPooler = GunCommon::BattleUnitPool();
}

void RocketGun::SetGunData(GameEnums::GunDataType gunDataType) {
    m_gunData = GunCommon::LookUp(GunCommon::Returners()->RocketGunDataReturner, gunDataType, gameObject());
}

void RocketGun::SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) {
    m_angles = anglesData ? std::move(anglesData) : GunCommon::DefaultAngles();
    // A remount starts from a fresh orientation: what the gun last saw on its previous owner no
    // longer holds (a gun that lost its target there would otherwise stay silent here).
    targetIsVisible = true;
    if (m_head) m_head->SetLocalRotation(Quat(1, 0, 0, 0));
    if (m_headHolder) m_headHolder->SetLocalRotation(Quat(1, 0, 0, 0));
    // Comes last because an unassigned head or holder is this same transform, and resetting it
    // afterwards would wipe out the start angle.
    transform()->SetLocalRotation(Math::Euler(0.f, float(m_angles->StartDirectionAngle), 0.f));
}

void RocketGun::SetTargetData(std::shared_ptr<TargetData> target) {
    m_targetData = std::move(target);
    // The old result belonged to the previous target; left false, it would hold back fire until an
    // aim at the new one succeeds.
    targetIsVisible = true;
}

void RocketGun::Fire() {
    if (!GunCommon::ReadyToFire(m_gunData, m_targetData, m_battleType, gameObject(), m_reportedNoTarget))
        return;
    const float now = Time::time();
    // Only aiming can hide a target; a static gun fires at its rate whatever the direction.
    const bool visible = targetIsVisible || m_battleType != GameEnums::BattleType::Tracking;
    if (now >= fireTimer && visible) {
        fireTimer = now + m_gunData->rateofFire;
        if (!battleUnitPooler) battleUnitPooler = GunCommon::BattleUnitPool();
        for (Transform* barrel : m_barrels) {
            GameObject* rocket =
                battleUnitPooler
                    ? battleUnitPooler->Spawn(m_gunData->battleUnit, barrel->position(), barrel->rotation())
                    : nullptr;
            // A barrel whose spawn gave nothing is skipped, so the statistics count just the
            // rockets that really left.
            if (!rocket) continue;
            RunStatistics::guns.shots++;
            // The rocket shares the gun's target record; with a null target, Launch puts it on an
            // empty record and it flies straight.
            if (auto* r = rocket->GetComponent<Rocket>()) r->Launch(m_targetData);
        }
        if (rocketLaunchSource && !rocketLaunchSource->isPlaying()) rocketLaunchSource->Play();
    }
    if (m_battleType == GameEnums::BattleType::Tracking) LookAtTarget();
}

Vec3 RocketGun::AimPoint() const {
    Rigidbody* body = m_targetData ? m_targetData->target_rigidbody.Get() : nullptr;
    // With no body to aim at, the point lies one unit ahead of the holder, which keeps its present
    // direction.
    if (!body) return m_headHolder->position() + m_headHolder->forward();
    const Vec3 p = body->transform()->position();
    // Rockets without the static tag steer themselves in flight, so the target's plain position is
    // enough for them.
    if (!m_gunData || m_gunData->battleUnit.find(staticRocketName) == std::string::npos) return p;
    // Straight rockets: a quarter second of lead, lifted by a tenth of the height difference.
    const Vec3 speedBased = p + 0.25f * body->velocity();
    // With up as (0, 1, 0) and the root at height 2, a target at (0, 12, 40) moving at (0, 0, 20)
    // is led to (0, 12, 45) and lifted by 1, giving (0, 13, 45). A target below the root gives a
    // negative lift.
    const Vec3 heightBased = m_headHolderRoot->up() * (0.1f * (p.y - m_headHolderRoot->position().y));
    return speedBased + heightBased;
}

void RocketGun::LookAtTarget() {
    // Returning here leaves the angles and targetIsVisible as the last aim set them.
    if (!m_targetData || !m_targetData->target_rigidbody) return;
    const Vec3 aim = AimPoint();
    targetDirection = aim - m_headHolder->position();
    const GunCommon::AimResult r =
        GunCommon::Aim(aim, *m_headHolderRoot, *m_headHolder, *m_head, *m_angles, m_gunData->targetingSpeed);
    angleBtwn_targetDirZY_hhFWD = r.elevation;
    angleBtwn_targetDirXZ_hhrootFWD = r.yaw;
    // Read by the next Fire call, so a target that comes into view is fired on one call later at
    // the earliest.
    targetIsVisible = r.visible;
}

} // namespace ih
