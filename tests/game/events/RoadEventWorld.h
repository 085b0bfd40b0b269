#pragma once
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/core/Random.h"
#include "game/enemies/EventHandler.h"
#include "game/enemies/RoadBlock.h"
#include "game/enemies/RoadBlockData.h"
#include "game/enemies/RoadBlockage.h"
#include "game/framework/TargetData.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/weapons/FirePointSetUp.h"
#include "game/weapons/Gun.h"

namespace ih::test {

/// The enemy world with the road-event pools of the chase (roadblocks and their fire points, stone
/// blockages and their stones) and a player truck: a plain body on the Player layer with a
/// condition and the player controller, published like the player spawner does.
class RoadEventWorld : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        Random::InitState(11);
        holder->RoadBlocksFirePointPooler = Pooler("RoadBlocksFirePointPooler");
        holder->StoneBlockagePooler = Pooler("StoneBlockagePooler");
        auto events = std::make_shared<ObjectPoolerBase>();
        events->pools.push_back({"RoadBlock", TemplateRef{"RoadBlock"}, 1, 10});
        events->pools.push_back({"StoneBlockage", TemplateRef{"StoneBlockage"}, 1, 10});
        events->AwakePooler();
        holder->EventPooler = events;
        GameObject* go = GameObject::Create("PlayerTruck");
        go->SetLayer(LayerMask::NameToLayer("Player"));
        go->transform()->SetPosition(Vec3(0, 1.3f, 0)); // clear of the ground
        player = go->AddComponent<Rigidbody>();
        player->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(2.5f, 2.5f, 6));
        go->AddComponent<EntityCondition>()->ResetCondition(1e6f);
        PlayerHandler::PlayerInstance = go->AddComponent<Player>();
        Frames(1);
        Debug::ClearCapture();
    }

    /// The pooled roadblock, with its own copy of the authored data.
    RoadBlock* TakeRoadBlock() {
        GameObject* go = holder->EventPooler->Spawn("RoadBlock", Vec3(0), Quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        RoadBlock* block = go ? go->GetComponent<RoadBlock>() : nullptr;
        if (block) block->roadBlockData = Copy<RoadBlockData>("RoadBlockData");
        return block;
    }
    /// Arms the roadblock with a fire point of `type` as its arming would, without the draw.
    RoadBlock* RoadBlockOf(GameEnums::FirePointType type, float conditionPerGun) {
        RoadBlock* block = TakeRoadBlock();
        if (!block) return nullptr;
        block->roadBlockData->firePointType = type;
        block->roadBlockData->conditionPerGun = conditionPerGun;
        block->transform()->SetPosition(Vec3(0, 0, 200));
        block->roadBlockData->PermanentSetUpRoadBlock(*block);
        block->SetUpConditions();
        block->SetUpTargets();
        return block;
    }
    static EntityCondition* ConditionOf(GunPoint& point) {
        return point.gunsLocation.Get()->GetComponent<EntityCondition>();
    }
    static Gun* GunOf(GunPoint& point) {
        Transform* at = point.gunsLocation.Get()->transform();
        return at->childCount() ? FirePointSetUp::GunOn(at->GetChild(0)->gameObject()) : nullptr;
    }
    static bool InAnyGroup(FirePoint& fp, Gun* gun) {
        for (auto* group : {&fp.StaticGroupGuns, &fp.FirstTrackingGroupGuns, &fp.SecondTrackingGroupGuns})
            if (std::find(group->begin(), group->end(), gun) != group->end()) return true;
        return false;
    }
    /// A static obstacle on the Obstacle layer.
    static GameObject* Obstacle(const Vec3& at) {
        GameObject* go = GameObject::Create("Obstacle");
        go->SetLayer(LayerMask::NameToLayer("Obstacle"));
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(1));
        return go;
    }
    void MovePlayer(const Vec3& to) { player->transform()->SetPosition(to); }

    Rigidbody* player = nullptr;
};

} // namespace ih::test
