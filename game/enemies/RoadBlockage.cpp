/*
 * Runs the fallen stone event from placement to retirement. AwakeEvent moves this object, spawns a
 * stone there, clears obstacles around it and starts a repeating check on the player. Once the
 * player is far enough past, that check returns the stone and then this object to their pools.
 */
#include "game/enemies/RoadBlockage.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/data/Data.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(RoadBlockage);

void RoadBlockage::VisitFields(FieldVisitor& v) {
    v.Field("retireBehindDistance", retireBehindDistance);
    v.Field("retireCheckPeriod", retireCheckPeriod);
}

bool RoadBlockage::isActive() const {
    return gameObject()->activeSelf();
}

void RoadBlockage::AwakeEvent(const Vec3& playerPosition) {
    // Only z follows the player: at z = 500 the stone lands at (0, 0, 650).
    const Vec3 at(0, 0, playerPosition.z + kSpawnAhead);
    transform()->SetPosition(at);
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    ObjectPoolerBase* stones = holder ? holder->StoneBlockagePooler.get() : nullptr;
    concreteBlockage = stones ? stones->SpawnWeightedRandom(at, Quat(1, 0, 0, 0)) : nullptr;
    // Needs the position and the stone handle set above: one centres the search, the other spares
    // the new stone.
    DisableNearestObstacles();
    StartCoroutine(CheckPlayerPassed());
}

void RoadBlockage::DisableNearestObstacles() {
    GameObject* stone = concreteBlockage.Get();
    // Without a stone this stays null, and each collider found is switched off.
    Collider* own = stone ? stone->GetComponentInChildren<Collider>(true) : nullptr;
    // The buffer caps one sweep at 64 colliders.
    const int n = Physics::OverlapSphereNonAlloc(transform()->position(), kClearRadius, m_found.data(),
                                                 int(m_found.size()), kObstacleMask);
    for (int i = 0; i < n; ++i)
        if (m_found[size_t(i)] != own) m_found[size_t(i)]->gameObject()->SetActive(false);
}

Routine RoadBlockage::CheckPlayerPassed() {
    co_await WaitForSecondsRealtime{retireCheckPeriod};
    Player* player = PlayerHandler::PlayerInstance.Get();
    // With the stone at z = 650 and a distance of 40, the player must be beyond 690. While there
    // is no player, the check just repeats.
    if (player && player->transform()->position().z > transform()->position().z + retireBehindDistance) {
        ReturnObjectsToPool();
        co_return;
    }
    co_await ReplaceWith{CheckPlayerPassed()};
}

void RoadBlockage::ReturnObjectsToPool() {
    ObjectPoolersHolder* holder = Data::objectPoolersHolder();
    if (GameObject* stone = concreteBlockage.Get()) {
        // The stone's object name is the tag under which its pool takes it back.
        if (ObjectPoolerBase* stones = holder ? holder->StoneBlockagePooler.get() : nullptr)
            stones->GiveBack(stone, stone->name()); // both taken by cycling spawn
        else
            stone->SetActive(false);
    }
    concreteBlockage = nullptr;
    if (ObjectPoolerBase* events = holder ? holder->EventPooler.get() : nullptr)
        events->GiveBack(gameObject(), "StoneBlockage");
    else
        gameObject()->SetActive(false);
}

} // namespace ih
