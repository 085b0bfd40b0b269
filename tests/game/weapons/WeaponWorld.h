#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/data/GunData.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/framework/UpdateManager.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/CachedParticles.h"
#include "game/weapons/EntityCondition.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ih::test {

/// The headless world with a tick dispatcher, the pools the weapons use (projectiles, effects,
/// guns, truck fire points) and the gun data returners.
class WeaponWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        Time::SetTimeScale(1.f);
        RunStatistics::guns = {};
        GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
    }
    void TearDown() override {
        Time::SetTimeScale(1.f);
        HeadlessWorld::TearDown();
    }

    /// Wakes the four weapon pools from their assets and registers the holder with Data.
    ObjectPoolersHolder* WakePools() {
        auto* holder = GameObject::Create("Pools")->AddComponent<ObjectPoolersHolder>();
        Data::SetObjectPoolersHolder(holder);
        holder->BattleUnitPooler = Wake("BattleUnitPooler");
        holder->EffectPooler = Wake("EffectPooler");
        holder->GunsPooler = Wake("GunsPooler");
        holder->TrucksFirePointPooler = Wake("TrucksFirePointPooler");
        return holder;
    }
    /// The returner holder over the authored returners (it wakes them itself).
    DataReturnersHolder* WakeReturners() {
        return GameObject::Create("Returners")->AddComponent<DataReturnersHolder>();
    }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    /// A target on the Enemy layer: a body without gravity, a box collider and a condition that
    /// is no longer invincible (one frame has passed).
    static EntityCondition* MakeTarget(const Vec3& at, float condition = 1000.f, Vec3 size = Vec3(2)) {
        GameObject* go = GameObject::Create("Target");
        go->SetLayer(LayerMask::NameToLayer("Enemy"));
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* c = go->AddComponent<EntityCondition>();
        c->ResetCondition(condition);
        Frames(1);
        return c;
    }
    static std::shared_ptr<TargetData> Record(EntityCondition* c) {
        return std::make_shared<TargetData>(c->GetComponent<Rigidbody>(), c);
    }
    /// Gun data firing BulletLowDamage every `rate` seconds, turning instantly, without spread.
    static std::shared_ptr<GunData> Tuning(float rate = 0.5f, const std::string& unit = "BulletLowDamage") {
        auto d = std::make_shared<GunData>();
        d->battleUnit = unit;
        d->rateofFire = rate;
        d->targetingSpeed = 1000.f;
        d->spreadForce = 0.f;
        return d;
    }

private:
    static std::shared_ptr<ObjectPoolerBase> Wake(const char* name) {
        auto p = AssetDatabase::Load<ObjectPoolerBase>(name);
        if (p) p->AwakePooler();
        return p;
    }
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace ih::test
