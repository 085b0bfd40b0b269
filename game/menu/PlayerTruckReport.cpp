// The run report's "player_truck": the truck the player drives when the run ends (in the chase or
// on the menu's showroom floor) with the guns actually mounted on its gun points, and what all guns
// fired. It shows that what the shop sold is what drives and shoots.
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Transform.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/FirePoint.h"
#include "game/framework/RunStatistics.h"

#include <nlohmann/json.hpp>

namespace ih {
namespace {

nlohmann::json PlayerTruck() {
    Player* player = PlayerHandler::PlayerInstance.Get();
    Truck* truck = player ? player->truck.Get() : nullptr;
    if (!truck || !truck->truckData()) return nullptr;
    const TruckData& data = *truck->truckData();
    nlohmann::json guns = nlohmann::json::array();
    if (FirePoint* fp = truck->firePoint.Get())
        for (const GunPoint& point : fp->gunsPoints) {
            GameObject* at = point.gunsLocation.Get();
            Transform* t = at ? at->transform() : nullptr;
            for (int i = 0; t && i < t->childCount(); ++i)
                // Guns carry their model's name; the point's own pad does not count.
                if (GameObject* gun = t->GetChild(i)->gameObject();
                    gun->activeSelf() && EnumFromName<GameEnums::Gun>(gun->name()))
                    guns.push_back({{"location", point.locationPath}, {"gun", gun->name()}});
        }
    return {{"truckType", std::string(EnumToName(data.truckType))},
            {"firePointType", std::string(EnumToName(data.firePointType))},
            {"guns", guns},
            {"shots", RunStatistics::guns.shots},
            {"hits", RunStatistics::guns.hits}};
}

[[maybe_unused]] const bool kRegistered = (RunReport::SetSection("player_truck", &PlayerTruck), true);

} // namespace
} // namespace ih
