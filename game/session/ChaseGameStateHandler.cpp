#include "game/session/ChaseGameStateHandler.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyHandler.h"
#include "game/enemies/EventHandler.h"
#include "game/pathfinding/PathHandler.h"
#include "game/pools/ObjectPoolersHolder.h"
#include "game/road/RoadHandler.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerSessionHandler.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/vehicle/InputHandler.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/FirePointData.h"

namespace ih {

IH_REGISTER_COMPONENT(ChaseGameStateHandler);

void ChaseGameStateHandler::VisitFields(FieldVisitor& v) {
    v.Field("roadHandler", roadHandler);
    v.Field("enemyHandler", enemyHandler);
    v.Field("playerHandler", playerHandler);
    v.Field("inputHandler", inputHandler);
    v.Field("pathHandler", pathHandler);
    v.Field("eventHandler", eventHandler);
    v.Field("currentSessionHandler", currentSessionHandler);
    v.Field("objectPoolersHolder", objectPoolersHolder);
}

void ChaseGameStateHandler::EnsurePlayerData() {
    if (PlayerStaticRunTimeData::playerTruckData) return;
    auto player = AssetDatabase::Load<TruckData>("PlayerTruckData");
    auto shop = AssetDatabase::Load<TruckData>("CustomizationTruckData");
    if (!player || !shop) {
        Debug::LogError("The chase found no PlayerTruckData / CustomizationTruckData to drive");
        return;
    }
    PlayerStaticRunTimeData::playerTruckData = player;
    PlayerStaticRunTimeData::customizationTruckData = shop;
    // No save yet: the authored truck drives and the session's end writes the first file.
    if (PlayerStaticDataHandler::LoadData()) PlayerStaticRunTimeData::LoadData();
    shop->RewriteData(*player);
    if (shop->firePointData && player->firePointData)
        shop->firePointData->RewriteData(*player->firePointData);
}

void ChaseGameStateHandler::Awake() {
    EnsurePlayerData();
}

void ChaseGameStateHandler::Start() {
    StartGame();
    // Held back until the menu clears it.
    GoogleAdmobHandler::isPlaying = true;
}

bool ChaseGameStateHandler::StartGame() {
    RoadHandler* road = roadHandler.Get();
    EnemyHandler* enemies = enemyHandler.Get();
    PlayerHandler* players = playerHandler.Get();
    InputHandler* input = inputHandler.Get();
    PathHandler* paths = pathHandler.Get();
    EventHandler* events = eventHandler.Get();
    PlayerSessionHandler* session = currentSessionHandler.Get();
    ObjectPoolersHolder* pools = objectPoolersHolder.Get();
    if (!road || !enemies || !players || !input || !paths || !events || !session || !pools) {
        Debug::LogError("ChaseGameStateHandler on " + gameObject()->name() +
                        " is missing a handler (road, enemy, player, input, path, event, session or "
                        "poolers); the chase does not start");
        return false;
    }
    // Pools first, then the controls, and the road, path grid and enemies told of each other.
    pools->AwakeGeneralGameStatePoolers();
    input->SetUpControlsUI(GeneralGameUIHolder::Instance()->controls);
    road->InjectPathHandler(paths);
    paths->InjectEnemyHandler(enemies);
    enemies->InjectPathHandler(paths);
    // The player truck and its camera: the truck exists from here on.
    players->CreatePlayer();
    players->CreateCamera();
    Rigidbody* body = players->player_rigidbody.Get();
    if (!body) {
        Debug::LogError("The chase has no player truck body; road, enemies and input stay off");
        return false;
    }
    // The path grid, road streaming and the enemies start around the truck.
    paths->CreateGrid(Vec3(0));
    road->StartRoadHandle(body);
    enemies->StartCheckingEnemiesPositions(body);
    enemies->StartSpawnRandomEnemyEveryPeriod(body);
    // Road events count the distance from where the truck is now.
    events->StartCheckDistance(body->position(), body);
    // Camera and input follow, and last the session shows its tasks.
    players->StartUpdateCamera();
    input->StartUpdateInputs();
    session->StartHandleSession();
    return true;
}

} // namespace ih
