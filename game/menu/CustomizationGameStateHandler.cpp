/*
 * Prepares the menu's preview truck whenever the component is enabled. The player data comes
 * first, then the pools, the camera and the truck, and both handlers have to be set before that.
 */
#include "game/menu/CustomizationGameStateHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/session/ChaseGameStateHandler.h"
#include "game/vehicle/PlayerHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(CustomizationGameStateHandler);

void CustomizationGameStateHandler::VisitFields(FieldVisitor& v) {
    v.Field("playerHandler", playerHandler);
    v.Field("objectPoolersHolder", objectPoolersHolder);
}

void CustomizationGameStateHandler::OnEnable() {
    StartCustomization();
}

void CustomizationGameStateHandler::StartCustomization() {
    PlayerHandler* players = playerHandler.Get();
    ObjectPoolersHolder* pools = objectPoolersHolder.Get();
    // Checked before the first step, so a missing handler leaves nothing half built.
    if (!players || !pools) {
        Debug::LogError("CustomizationGameStateHandler on " + gameObject()->name() +
                        " is missing its player handler or poolers holder; the menu has no preview truck");
        return;
    }
    // Opened on its own (no start scene before it), the menu reads the save itself.
    ChaseGameStateHandler::EnsurePlayerData();
    // The pools have to be awake before CreatePlayer, because the truck is built from them.
    pools->AwakeCustomizationGameStatePooler();
    players->CreateCamera();
    players->CreatePlayer();
}

} // namespace ih
