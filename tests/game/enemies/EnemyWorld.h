#pragma once
#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/EnemyStateDictionary.h"
#include "game/framework/SessionEvents.h"
#include "game/framework/UpdateManager.h"
#include "game/pathfinding/Node.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/PlayerTruck.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ih::test {

/// The headless world with ground, the tick dispatcher and the pools an enemy takes its parts
/// from; the player is level 0 at Low complexity unless a test says otherwise.
class EnemyWorld : public HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Ground"));
        ground->transform()->SetPosition(Vec3(0, -0.5f, 200));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(400, 1, 1200));
        holder = GameObject::Create("ObjectPoolersHolder")->AddComponent<ObjectPoolersHolder>();
        Data::SetObjectPoolersHolder(holder);
        DataReturnersHolder::Instance();
        holder->TrucksPooler = Pooler("TrucksPooler");
        holder->TrucksFirePointPooler = Pooler("TrucksFirePointPooler");
        holder->GunsPooler = Pooler("GunsPooler");
        holder->BattleUnitPooler = Pooler("BattleUnitPooler");
        holder->EffectPooler = Pooler("EffectPooler");
        holder->EnemyPooler = Pooler("EnemyPooler");
        SessionEvents::complexity = GameEnums::SessionComplexity::Low;
        PlayerTruck::data = Copy<TruckData>("PlayerTruckData");
        EnemyStateDictionary::CreateStateDictionary();
    }
    void TearDown() override {
        HeadlessWorld::TearDown();
        PlayerTruck::data = nullptr;
        SessionEvents::complexity = GameEnums::SessionComplexity::Low;
    }

    template <class T> static std::shared_ptr<T> Copy(const char* name) {
        return std::static_pointer_cast<T>(AssetDatabase::Load<T>(name)->Clone());
    }
    static std::shared_ptr<ObjectPoolerBase> Pooler(const char* name) {
        auto copy = Copy<ObjectPoolerBase>(name);
        copy->AwakePooler();
        return copy;
    }
    /// Truck data of its own (fire point data included), so draws never reach the shared assets.
    static std::shared_ptr<TruckData> OwnData(const char* name = "EnemyTruckDataLight") {
        auto data = Copy<TruckData>(name);
        data->firePointData = std::static_pointer_cast<FirePointData>(data->firePointData->Clone());
        return data;
    }
    /// An enemy of `templateName` at `position` facing +z, launched with its own truck data.
    Enemy* MakeEnemy(const Vec3& position, const char* templateName = "EnemyLightPathFollow",
                     std::shared_ptr<TruckData> data = nullptr) {
        GameObject* go = Instantiate(TemplateRef{templateName});
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform()->SetPosition(position);
        go->GetComponent<Truck>()->truckDataToCopy = data ? data : OwnData();
        Enemy* enemy = go->GetComponent<Enemy>();
        enemy->AwakeEnemy();
        return enemy;
    }
    /// A body without gravity at `position` moving at `velocity`.
    static Rigidbody* MakeTarget(const Vec3& position, const Vec3& velocity = Vec3(0)) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(position);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(2, 1.5f, 4));
        body->SetVelocity(velocity);
        return body;
    }
    /// A path grid laid at z 100 with three end points 200 m ahead, and an enemy handler that
    /// chases `target` and keeps its enemies out to 500 m.
    static EnemyHandler* MakeHandler(Rigidbody* target, PathHandler*& grid) {
        GameObject* gridObject = GameObject::Create("PathGrid");
        grid = gridObject->AddComponent<PathHandler>();
        grid->gridOffset = Vec3(-10, 0, -50);
        for (float x : {-6.f, 0.f, 6.f}) {
            GameObject* end = GameObject::Create("End");
            end->transform()->SetPosition(Vec3(x, 0, 200));
            grid->pathsEndPoints.push_back(end->transform());
        }
        grid->CreateGrid(Vec3(0, 0, 100));
        auto* handler = GameObject::Create("Enemies")->AddComponent<EnemyHandler>();
        handler->pathHandler = grid;
        handler->player_rigidbody = target;
        handler->distanceToDestroyEnemy = 500;
        grid->InjectEnemyHandler(handler);
        return handler;
    }
    /// Frames for `seconds` of headless time (1/30 s each).
    static void Seconds(double seconds) { Frames(int(seconds * 30 + 0.5)); }

    ObjectPoolersHolder* holder = nullptr;
};

} // namespace ih::test
