#pragma once
#include "tests/game/enemies/EnemyWorld.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/enemies/Helicopter.h"
#include "game/enemies/HelicopterData.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/weapons/Gun.h"

#include <string>
#include <string_view>

namespace ih::test {

/// A gun that only counts the frames it is told to attack in.
class CountingGun final : public GunState {
public:
    CountingGun() : GunState(GameEnums::BattleType::Tracking) {}
    using GunState::SetGunData;
    void SetGunData(GameEnums::GunDataType) override {}
    void SetAnglesData(std::shared_ptr<GunAnglesData>) override {}
    void SetTargetData(std::shared_ptr<TargetData> target) override { m_targetData = std::move(target); }
    void Fire() override { fires++; }
    int fires = 0;
};

/// The enemy world plus what a helicopter arms from: the helicopter fire-point pool, an event pool
/// holding the real helicopter template, and a player truck (a plain body with a condition and the
/// player controller, published like the player spawner does) at `playerStart`.
class HelicopterWorld : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        Random::InitState(kSeed);
        holder->HelicoptersFirePointPooler = Pooler("HelicoptersFirePointPooler");
        auto events = std::make_shared<ObjectPoolerBase>();
        events->pools.push_back({"Helicopter", TemplateRef{"Helicopter"}, 1, 10});
        events->AwakePooler();
        holder->EventPooler = events;
        GameObject* go = GameObject::Create("PlayerTruck");
        go->SetLayer(LayerMask::NameToLayer("Player"));
        go->transform()->SetPosition(playerStart);
        player = go->AddComponent<Rigidbody>();
        player->SetUseGravity(false);
        go->AddComponent<BoxCollider>()->SetSize(Vec3(2.5f, 2.5f, 6));
        playerCondition = go->AddComponent<EntityCondition>();
        playerCondition->ResetCondition(1e6f);
        PlayerHandler::PlayerInstance = go->AddComponent<Player>();
    }

    /// Takes the helicopter from the event pool by cycling spawn as the generator does, gives it `data` (or
    /// the authored data) and arms it at the player's position.
    Helicopter* Arm(std::shared_ptr<HelicopterData> data = nullptr) {
        GameObject* go = holder->EventPooler->Spawn("Helicopter", Vec3(0), Quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        Helicopter* heli = go ? go->GetComponent<Helicopter>() : nullptr;
        EXPECT_NE(heli, nullptr);
        if (!heli) return nullptr;
        if (data) heli->helicopterData = std::move(data);
        heli->AwakeEvent(player->position());
        return heli;
    }
    static std::shared_ptr<HelicopterData> Data(const Vec3& offsetFromTarget, int zSpawnOffset = 50) {
        auto data = Copy<HelicopterData>("HelicopterData");
        data->offsetFromTarget = offsetFromTarget;
        data->zSpawnOffset = zSpawnOffset;
        return data;
    }
    /// Objects resting in a pool under `tag`.
    static size_t Resting(const ObjectPoolerBase& pool, std::string_view tag) {
        const PoolQueue* q = pool.FindQueue(tag);
        return q ? q->size() : 0;
    }
    /// Resting guns over all gun tags.
    size_t RestingGuns() const {
        size_t n = 0;
        for (const std::string& tag : holder->GunsPooler->tags)
            n += Resting(*holder->GunsPooler, tag);
        return n;
    }
    size_t RestingFirePoints() const {
        size_t n = 0;
        for (const std::string& tag : holder->HelicoptersFirePointPooler->tags)
            n += Resting(*holder->HelicoptersFirePointPooler, tag);
        return n;
    }
    static size_t Errors() {
        size_t n = 0;
        for (const auto& line : Debug::captured())
            n += line.level == LogLevel::Error;
        return n;
    }

    /// Fixed draws of fire points, guns and conditions, so that a failure can be replayed.
    static constexpr uint64_t kSeed = 7;
    Vec3 playerStart{0, 1, 100};
    Rigidbody* player = nullptr;
    EntityCondition* playerCondition = nullptr;
};

} // namespace ih::test
