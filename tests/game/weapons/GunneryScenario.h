#pragma once
// Twenty two-barrel turrets firing at a far target, so that about two hundred bullets are in the
// air at any time: the steady load of a heavy chase, for the benchmark and the allocation test.
#include "engine/core/AssetDatabase.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/Data.h"
#include "game/data/DataReturnersHolder.h"
#include "game/framework/TargetData.h"
#include "game/framework/UpdateManager.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/weapons/EntityCondition.h"
#include "game/weapons/TurretGun.h"

#include <cmath>
#include <memory>
#include <vector>

namespace ih::test {

class GunneryScenario {
public:
    static constexpr int kGuns = 20;

    /// Builds the scene under the real assets (call from the repository root).
    GunneryScenario() {
        AssetDatabase::SetRoot("assets");
        LayerMask::LoadNames("assets/project.json");
        SceneManager::CreateEmptyScene("gunnery");
        GameObject::Create("UpdateManager")->AddComponent<UpdateManager>();
        GameObject::Create("Returners")->AddComponent<DataReturnersHolder>();
        auto* holder = GameObject::Create("Pools")->AddComponent<ObjectPoolersHolder>();
        Data::SetObjectPoolersHolder(holder);
        // Room for every bullet in flight: the authored pool is sized for a chase, not this.
        bullets = std::make_shared<ObjectPoolerBase>();
        bullets->SetName("GunneryBullets");
        bullets->pools.push_back({"BulletLowDamage", TemplateRef{"BulletLowDamage"}, 320, 10});
        bullets->AwakePooler();
        holder->BattleUnitPooler = bullets;
        holder->EffectPooler = AssetDatabase::Load<ObjectPoolerBase>("EffectPooler");
        holder->EffectPooler->AwakePooler();

        GameObject* target = GameObject::Create("Target");
        target->SetLayer(LayerMask::NameToLayer("Enemy"));
        target->transform()->SetPosition(Vec3(0, 4, 320));
        body = target->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        target->AddComponent<BoxCollider>()->SetSize(Vec3(3, 2, 5));
        auto* condition = target->AddComponent<EntityCondition>();
        condition->ResetCondition(1e9f);
        record = std::make_shared<TargetData>(body, condition);

        for (int i = 0; i < kGuns; ++i) {
            GameObject* go = Instantiate(AssetDatabase::FindTemplate("TurretGun2_Level0"));
            go->transform()->SetPosition(Vec3(float(i % 5) * 3.f - 6.f, 1.f, float(i / 5) * 3.f));
            auto* gun = go->GetComponent<TurretGun>();
            gun->SetGunData(GameEnums::GunDataType::MrLdLs);
            gun->SetTargetData(record);
            guns.push_back(gun);
        }
    }
    ~GunneryScenario() { EngineLoop::Shutdown(); }

    /// One frame of 1/30 s: every gun fires (and aims), then the engine runs the frame.
    void Frame() {
        for (TurretGun* g : guns)
            g->Fire();
        body->transform()->SetPosition(body->transform()->position() + Vec3(m_sway, 0, 0));
        if (std::abs(body->transform()->position().x) > 8) m_sway = -m_sway;
        EngineLoop::RunFrame(1.0 / 30.0);
    }
    /// Bullets switched on right now.
    int BulletsInFlight() const {
        const PoolQueue* q = bullets->FindQueue("BulletLowDamage");
        int n = 0;
        for (size_t i = 0; i < q->size(); ++i)
            n += q->At(i)->activeSelf();
        return n;
    }

    std::shared_ptr<ObjectPoolerBase> bullets;
    Rigidbody* body = nullptr;
    std::shared_ptr<TargetData> record;
    std::vector<TurretGun*> guns;

private:
    float m_sway = 0.1f;
};

} // namespace ih::test
