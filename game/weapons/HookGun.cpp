/*
 * Fires volleys from a gun that does not aim: once the timer allows, Fire spawns one battle unit
 * per barrel, then works out the rotation for a later volley. Awake has to run first, since it
 * fills the barrel lists that firing and the spread read, and the gun data must be set before the
 * spread is computed. Setting new angles turns the gun and marks the spread stale, so the next
 * volley computes it again before spawning.
 */
#include "game/weapons/HookGun.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunAnglesData.h"
#include "game/data/GunData.h"
#include "game/framework/RunStatistics.h"
#include "game/pools/ObjectPoolerBase.h"
#include "game/weapons/GunCommon.h"

namespace ih {

IH_REGISTER_COMPONENT(HookGun);

void HookGun::VisitFields(FieldVisitor& v) {
    v.Field("gunsBarrels", gunsBarrels);
}

void HookGun::Awake() {
    m_barrels.clear();
    gunsBarrelsUpDirections.clear();
    for (auto& b : gunsBarrels) {
        // An empty handle falls back to the gun's own transform, so both lists keep one entry per
        // configured barrel and share their indices.
        Transform* t = b ? b->transform() : transform();
        m_barrels.push_back(t);
        gunsBarrelsUpDirections.push_back(t->up());
    }
    SetAnglesData(nullptr);
    battleUnitPooler = GunCommon::BattleUnitPool();
    hookShotSource = GetComponentInChildren<AudioSource>(true);
}

void HookGun::SetGunData(GameEnums::GunDataType gunDataType) {
    // Hook guns share the turrets' tunings.
    m_gunData = GunCommon::LookUp(GunCommon::Returners()->TurretGunDataReturner, gunDataType, gameObject());
}

void HookGun::SetAnglesData(std::shared_ptr<GunAnglesData> anglesData) {
    m_angles = anglesData ? std::move(anglesData) : GunCommon::DefaultAngles();
    m_spreadReady = false;
    transform()->SetLocalRotation(Math::Euler(0.f, float(m_angles->StartDirectionAngle), 0.f));
}

void HookGun::Fire() {
    if (!GunCommon::ReadyToFire(m_gunData, m_targetData, GameEnums::BattleType::Tracking, gameObject(),
                                m_reportedNoTarget))
        return;
    const float now = Time::time();
    if (now >= fireTimer) {
        // The random part keeps guns that start together from firing in step: with a rateofFire of
        // 0.5, a volley at 10 s allows the next between 10.51 and 10.55 s.
        fireTimer = now + m_gunData->rateofFire + Random::Range(0.01f, 0.05f);
        // The pool may not have been there yet in Awake, so it is asked for again until it is
        // found.
        if (!battleUnitPooler) battleUnitPooler = GunCommon::BattleUnitPool();
        // A freshly mounted gun has no spread yet; without this its first volley would leave along
        // the world's forward instead of its barrels'.
        if (!m_spreadReady) CalculateBulletsSpread();
        for (Transform* barrel : m_barrels)
            if (battleUnitPooler &&
                battleUnitPooler->Spawn(m_gunData->battleUnit, barrel->position(), bulletSpreadedRotation))
                RunStatistics::guns.shots++;
        if (hookShotSource && !hookShotSource->isPlaying()) hookShotSource->Play();
    }
    // Runs on every call that passes the ready check, not just after a volley, so the stored
    // rotation keeps up with the last barrel as its carrier turns.
    CalculateBulletsSpread();
}

void HookGun::CalculateBulletsSpread() {
    m_spreadReady = true;
    // The curve is read at the next allowed shot time, so the step stays the same between volleys.
    nextSpreadStep = m_gunData->spreadCurve.Evaluate(fireTimer) * m_gunData->spreadForce;
    // The whole next volley leaves with one rotation, the last barrel's; the others' would only
    // be overwritten, so they are not worked out.
    if (m_barrels.empty() || gunsBarrelsUpDirections.size() < m_barrels.size()) return;
    const size_t last = m_barrels.size() - 1;
    rotationFromCurve = Math::AngleAxis(nextSpreadStep, gunsBarrelsUpDirections[last]);
    bulletSpreadedRotation = m_barrels[last]->rotation() * rotationFromCurve;
}

} // namespace ih
