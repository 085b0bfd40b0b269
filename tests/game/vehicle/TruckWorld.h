#pragma once
#include "WheelWorld.h"

#include "engine/core/Template.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/framework/UpdateManager.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/FirePoint.h"
#include "game/weapons/FirePointData.h"

#include <memory>
#include <string>

namespace ih::test {

/// Ground on the Ground layer, the tick dispatcher, and the truck bodies, truck fire points and
/// guns pools awake (optionally shrunk to `poolSize` objects per tag, so reuse shows).
class TruckWorld : public WheelWorld {
protected:
    void SetUp() override {
        WheelWorld::SetUp();
        GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        GameObject* ground = GameObject::Create("Ground");
        ground->SetLayer(Layer("Ground"));
        ground->transform()->SetPosition(Vec3(0, -0.5f, 100));
        ground->AddComponent<BoxCollider>()->SetSize(Vec3(400, 1, 600));
        holder = GameObject::Create("ObjectPoolersHolder")->AddComponent<ObjectPoolersHolder>();
        Data::SetObjectPoolersHolder(holder);
        DataReturnersHolder::Instance();
    }
    void WakePools(int poolSize = 0) {
        holder->TrucksPooler = Pooler("TrucksPooler", poolSize);
        holder->TrucksFirePointPooler = Pooler("TrucksFirePointPooler", poolSize);
        holder->GunsPooler = Pooler("GunsPooler", poolSize);
        holder->BattleUnitPooler = Pooler("BattleUnitPooler", 0);
        holder->EffectPooler = Pooler("EffectPooler", 0);
    }
    static std::shared_ptr<ObjectPoolerBase> Pooler(const char* name, int size) {
        auto copy =
            std::static_pointer_cast<ObjectPoolerBase>(AssetDatabase::Load<ObjectPoolerBase>(name)->Clone());
        if (size > 0)
            for (auto& pool : copy->pools)
                pool.size = size;
        copy->AwakePooler();
        return copy;
    }
    /// A copy of the player's truck data with this body, fire point and drive.
    static std::shared_ptr<TruckData>
    DataFor(GameEnums::Truck model, GameEnums::FirePointType fp,
            GameEnums::DriveType drive = GameEnums::DriveType::AllWheelDrive) {
        auto data =
            std::static_pointer_cast<TruckData>(AssetDatabase::Load<TruckData>("PlayerTruckData")->Clone());
        data->truckType = model;
        data->firePointType = fp;
        data->driveType = drive;
        return data;
    }
    /// A TruckBase set up with `data` at `position`.
    Truck* MakeTruck(std::shared_ptr<TruckData> data, const Vec3& position = Vec3(0, 0.3f, 0)) {
        GameObject* go = Instantiate(TemplateRef{"TruckBase"});
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform()->SetPosition(position);
        Truck* truck = go->GetComponent<Truck>();
        truck->SetTruckData(std::move(data));
        truck->SetUpTruck();
        return truck;
    }
    static RaycastWheel* Wheel(const std::vector<Handle<RaycastWheel>>& list, size_t i) {
        return list[i].Get();
    }
    /// Pool objects waiting, per pooler, summed over its tags.
    static size_t Waiting(const ObjectPoolerBase& pooler) {
        size_t n = 0;
        for (const std::string& tag : pooler.tags)
            n += pooler.FindQueue(tag)->size();
        return n;
    }

    ObjectPoolersHolder* holder = nullptr;
};

} // namespace ih::test
