#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/framework/ISessionListener.h"
#include "game/framework/SessionEvents.h"
#include "game/framework/UpdateManager.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/PlayerTruck.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>
#include <memory>

namespace ih::test {

/// The headless world with the tick dispatcher, the pools a truck is built from, the gun data
/// returners, the player's truck data and a listener that counts the session events.
class PlayerWorld : public HeadlessWorld {
protected:
    static inline int defeated = 0;
    static inline int targetShown = 0;
    struct CountingListener final : ISessionListener {
        void EnemyDefeated() override { defeated++; }
        void TargetConditionChanged() override { targetShown++; }
    };
    static inline CountingListener listener;

    void SetUp() override {
        HeadlessWorld::SetUp();
        Input::Reset();
        GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        auto* holder = GameObject::Create("Pools")->AddComponent<ObjectPoolersHolder>();
        Data::SetObjectPoolersHolder(holder);
        holder->BattleUnitPooler = Wake("BattleUnitPooler");
        holder->EffectPooler = Wake("EffectPooler");
        holder->GunsPooler = Wake("GunsPooler");
        holder->TrucksFirePointPooler = Wake("TrucksFirePointPooler");
        holder->TrucksPooler = Wake("TrucksPooler");
        GameObject::Create("Returners")->AddComponent<DataReturnersHolder>();
        auto authored = AssetDatabase::Load<TruckData>("PlayerTruckData");
        ASSERT_TRUE(authored);
        PlayerTruck::data = std::static_pointer_cast<TruckData>(authored->Clone());
        SessionEvents::complexity = GameEnums::SessionComplexity::Low;
        defeated = targetShown = 0;
        SessionEvents::Subscribe(&listener);
        PlayerHandler::staticCamera = false;
    }
    void TearDown() override {
        SessionEvents::Unsubscribe(&listener);
        PlayerTruck::data = nullptr;
        HeadlessWorld::TearDown();
        Input::Reset();
    }

    static int Layer(const char* name) { return LayerMask::NameToLayer(name); }

    /// A flat ground slab on the Ground layer, top at y = 0.
    static GameObject* MakeGround(float halfLength = 200) {
        GameObject* g = GameObject::Create("Ground");
        g->SetLayer(Layer("Ground"));
        g->transform()->SetPosition(Vec3(0, -0.5f, halfLength - 20));
        g->AddComponent<BoxCollider>()->SetSize(Vec3(400, 1, 2 * halfLength));
        return g;
    }
    /// The chase's player truck, cloned from its template, with a seek point and a target marker.
    static Player* MakePlayer(const Vec3& at = Vec3(0, 0.3f, 0)) {
        GameObject* go = Instantiate(AssetDatabase::FindTemplate("ChasePlayerTruck"));
        if (!go) return nullptr;
        go->transform()->SetPosition(at);
        Player* p = go->GetComponent<Player>();
        p->seekPoint = GameObject::Create("Seek");
        p->targetPoint = Instantiate(AssetDatabase::FindTemplate("TargetPointMarker"));
        p->targetPoint->SetActive(false); // shown while there is a target
        return p;
    }
    /// An enemy on the Enemy layer with the tag Enemy: a body without gravity, a box collider and a
    /// condition that is no longer invincible (one frame has passed).
    static EntityCondition* MakeEnemy(const Vec3& at, float condition = 20000.f) {
        GameObject* go = GameObject::Create("Enemy");
        go->SetLayer(Layer("Enemy"));
        go->SetTag("Enemy");
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetKinematic(true);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(2));
        auto* c = go->AddComponent<EntityCondition>();
        c->ResetCondition(condition);
        Frames(1);
        return c;
    }
    static EntityCondition* ConditionOf(Player* p) { return p->truck->trucksCondition.Get(); }
    static int Errors() {
        int n = 0;
        for (const LogEntry& e : Debug::captured())
            n += e.level == LogLevel::Error;
        return n;
    }

private:
    static std::shared_ptr<ObjectPoolerBase> Wake(const char* name) {
        auto p = AssetDatabase::Load<ObjectPoolerBase>(name);
        if (p) p->AwakePooler();
        return p;
    }
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

} // namespace ih::test
