/*
 * Sets up the player's data in a single Awake: it publishes the two truck data objects to the
 * run-time statics, copies the first over the second, then either loads the saved progress or
 * resets to a new player and writes a first save, and finally opens the menu.
 */
#include "game/session/PlayerDataAssigner.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Settings.h"
#include "engine/core/TypeRegistry.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/TruckData.h"

namespace ih {

IH_REGISTER_COMPONENT(PlayerDataAssigner);

PlayerDataAssigner::PlayerDataAssigner() : startCoins(Settings::GetInt("player.startCoins", 0)) {}

void PlayerDataAssigner::VisitFields(FieldVisitor& v) {
    v.Field("startCoins", startCoins);
    v.Field("playerTruckData", playerTruckData);
    v.Field("customizationTruckData", customizationTruckData);
}

void PlayerDataAssigner::Awake() {
    // Without both trucks there is nothing to load into; saving now would only lose the player's file.
    if (!playerTruckData || !customizationTruckData || !playerTruckData->firePointData ||
        !customizationTruckData->firePointData) {
        Debug::LogError("PlayerDataAssigner on " + gameObject()->name() +
                        " needs playerTruckData and customizationTruckData, each with its firePointData; "
                        "the saved data was not touched");
        // Leaving here also skips the scene change, so the start scene stays open.
        return;
    }
    PlayerStaticRunTimeData::playerTruckData = playerTruckData;
    PlayerStaticRunTimeData::customizationTruckData = customizationTruckData;
    customizationTruckData->RewriteData(*playerTruckData);
    customizationTruckData->firePointData->RewriteData(*playerTruckData->firePointData);

    // The record itself is not used here. An empty result means that no stored record was
    // accepted, whatever the reason, and leads to the new-player branch.
    if (PlayerStaticDataHandler::LoadData()) {
        PlayerStaticRunTimeData::LoadData();
    } else {
        PlayerStaticRunTimeData::coins = startCoins;
        playerTruckData->ResetData();
        customizationTruckData->ResetData();
        // Runs after the resets so that the file describes the reset truck. The zero session adds
        // no reward, so the stored coins equal startCoins.
        PlayerStaticDataHandler::SaveData(*playerTruckData, PlayerSessionData(0, 0, 0));
    }
    SceneManager::LoadScene(kMenuScene);
}

void PlayerDataAssigner::DebugPersistentDataPath() {
    Debug::Log(Application::persistentDataPath());
}

} // namespace ih
