/*
 * Sets up guns from the pools and from the scene, then lets them fire at the nearest standing
 * dummy on every update. Awake resets the counters and links the dummies; Start wakes the pools
 * before it spawns from them and builds one Live entry per usable station or loose gun. Each entry
 * shares a target record with its guns, which Aim rewrites before any shot. A dummy that goes down
 * reports back through DummyDown, which counts it and schedules its revival.
 */
#include "game/demos/ShootingRange.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/demos/RangeDummy.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/weapons/Gun.h"

namespace ih {

IH_REGISTER_COMPONENT(ShootingRange);

void ShootingRange::Station::VisitFields(FieldVisitor& v) {
    v.Field("anchor", anchor);
    v.Field("firePointType", firePointType);
    v.Field("guns", guns);
}

void ShootingRange::LooseGun::VisitFields(FieldVisitor& v) {
    v.Field("gun", gun);
    v.Field("gunDataType", gunDataType);
}

void ShootingRange::VisitFields(FieldVisitor& v) {
    v.Field("stations", stations);
    v.Field("looseGuns", looseGuns);
    v.Field("dummies", dummies);
    v.Field("reviveSeconds", reviveSeconds);
}

void ShootingRange::Awake() {
    // These counters are static and outlive a scene, so a second run would otherwise go on from
    // the old totals.
    RunStatistics::guns = {};
    kills = 0;
    // The callback captures nothing and reads only statics, so it doesn't depend on this component
    // still existing.
    RunReport::SetSection("range", [] {
        return nlohmann::json{
            {"shots", RunStatistics::guns.shots}, {"hits", RunStatistics::guns.hits}, {"kills", kills}};
    });
    for (auto& d : dummies)
        if (d) d->SetRange(this);
}

void ShootingRange::WakePools() {
    ObjectPoolersHolder* holder = ObjectPoolersHolder::Instance();
    Data::SetObjectPoolersHolder(holder);
    // Only what the range uses: projectiles, effects, truck fire points and guns.
    auto wake = [](std::shared_ptr<ObjectPoolerBase>& pooler, const char* name) {
        // The pooler is taken by reference, so a loaded one is stored in the holder; one already
        // assigned there is kept.
        if (!pooler) pooler = AssetDatabase::Load<ObjectPoolerBase>(name);
        if (pooler) pooler->AwakePooler();
    };
    wake(holder->BattleUnitPooler, "BattleUnitPooler");
    wake(holder->EffectPooler, "EffectPooler");
    wake(holder->TrucksFirePointPooler, "TrucksFirePointPooler");
    wake(holder->GunsPooler, "GunsPooler");
    DataReturnersHolder::Instance();
}

void ShootingRange::Start() {
    WakePools();
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    for (Station& s : stations) {
        GameObject* anchor = s.anchor.Get();
        GameObject* fpObject =
            anchor && holder->TrucksFirePointPooler
                ? holder->TrucksFirePointPooler->PermanentSpawn(EnumToName(s.firePointType))
                : nullptr;
        FirePoint* fp = fpObject ? fpObject->GetComponent<FirePoint>() : nullptr;
        // Reached for a missing anchor, pooler, pooled object or FirePoint component alike; only
        // this station is skipped.
        if (!fp) {
            Debug::LogError("The range has no fire point " + std::string(EnumToName(s.firePointType)) +
                            " to set up");
            continue;
        }
        // The spawned object keeps its local values when parented, so position and rotation are
        // then zeroed to sit exactly on the anchor.
        fpObject->transform()->SetParent(anchor->transform(), false);
        fpObject->transform()->SetLocalPosition(Vec3(0));
        fpObject->transform()->SetLocalRotation(Quat(1, 0, 0, 0));
        FirePointData data;
        data.SetName("Range station " + anchor->name());
        data.gunsConfigurations = s.guns;
        FirePointSetUp::PermanentSetUpFirePoint(data, *fp);
        Live live{fp, nullptr, std::make_shared<TargetData>()};
        // Groups 0, 1 and 2 all get the same record, so one write in Aim retargets the whole
        // station.
        for (int g = 0; g < 3; ++g)
            fp->SetUpTargets(live.target, GameEnums::TrackingGroup(g));
        m_live.push_back(std::move(live));
    }
    for (LooseGun& l : looseGuns) {
        Gun* gun = FirePointSetUp::GunOn(l.gun.Get());
        if (!gun) continue;
        gun->SetGunData(l.gunDataType);
        // An entry holds either a fire point or a gun, never both; CustomUpdate picks the way to
        // fire by which one is set.
        Live live{nullptr, gun, std::make_shared<TargetData>()};
        gun->SetTargetData(live.target);
        m_live.push_back(std::move(live));
    }
}

void ShootingRange::Aim(Live& live, const Vec3& from) {
    // The nearest standing dummy; the record is changed in place, so the guns follow at once.
    RangeDummy* best = nullptr;
    float bestDistance = 0;
    for (auto& h : dummies) {
        RangeDummy* d = h.Get();
        if (!d || !d->gameObject()->activeInHierarchy() || !d->body()) continue;
        const float distance = Math::Distance(from, d->transform()->position());
        // The first candidate is taken whatever bestDistance holds, and a tie keeps the earlier
        // dummy: distances 40, 25, 25 select the second.
        if (!best || distance < bestDistance) best = d, bestDistance = distance;
    }
    // With no dummy standing both fields become null, which also clears the last target and makes
    // CustomUpdate hold fire.
    live.target->target_rigidbody = best ? best->body() : nullptr;
    live.target->target_condition = best ? best->condition() : nullptr;
}

void ShootingRange::CustomUpdate() {
    for (Live& live : m_live) {
        GameObject* owner = live.firePoint ? live.firePoint->gameObject() : nullptr;
        // A Gun pointer gives no direct way to its game object here, so the cast goes through its
        // Component side.
        if (!owner && live.gun) owner = dynamic_cast<Component*>(live.gun)->gameObject();
        if (!owner) continue;
        Aim(live, owner->transform()->position());
        // Owners fire only while they have a target.
        if (!live.target->target_rigidbody) continue;
        if (live.firePoint) {
            live.firePoint->FirstTrackingAttack();
            live.firePoint->SecondTrackingAttack();
            live.firePoint->StaticAttack();
        } else {
            live.gun->Fire();
        }
    }
}

void ShootingRange::DummyDown(RangeDummy* dummy) {
    kills++;
    // Each call starts its own routine, so several dummies can be down at once and return
    // independently.
    StartCoroutine(ReviveRoutine(dummy));
}

Routine ShootingRange::ReviveRoutine(Handle<RangeDummy> dummy) {
    co_await WaitForSecondsRealtime{reviveSeconds};
    // The handle is resolved only after the wait, so a dummy destroyed meanwhile is skipped.
    if (RangeDummy* d = dummy.Get()) d->Revive();
}

} // namespace ih
