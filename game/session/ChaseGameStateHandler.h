#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace ih {

class EnemyHandler;
class EventHandler;
class InputHandler;
class ObjectPoolersHolder;
class PathHandler;
class PlayerHandler;
class PlayerSessionHandler;
class RoadHandler;

/// The chase scene's entry point: once every component of the scene exists it wires the scene's
/// handlers together and starts them in a fixed order (pools, controls, road and path grid, enemy
/// handler, player and camera, grid, road streaming, enemies, road events, camera and input, the
/// session's
/// tasks), then holds back advert requests for the chase.
class ChaseGameStateHandler final : public Component {
    IH_COMPONENT(ChaseGameStateHandler)
public:
    Handle<RoadHandler> roadHandler;
    Handle<EnemyHandler> enemyHandler;
    Handle<PlayerHandler> playerHandler;
    Handle<InputHandler> inputHandler;
    Handle<PathHandler> pathHandler;
    Handle<EventHandler> eventHandler;
    Handle<PlayerSessionHandler> currentSessionHandler;
    Handle<ObjectPoolersHolder> objectPoolersHolder;

    /// The start-up, in its fixed order. False (with an error line) when a handler is missing.
    bool StartGame();

    /// Started on its own (no start scene before it), the chase reads the save file itself so
    /// that the player drives his own truck and the session's end is saved onto his record.
    static void EnsurePlayerData();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
};

} // namespace ih
