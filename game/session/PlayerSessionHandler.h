#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/GameEnums.h"
#include "game/framework/SessionEvents.h"
#include "game/session/PlayerSessionData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ih {

class AsyncOperation;
class CurrentSessionTaskData;
class EntityCondition;
class Player;

/// The chase session's bookkeeping: picks and shows the session's tasks, starts the session when
/// the player confirms them, measures distance (along the road, world z) and time, counts defeated
/// enemies, derives the complexity from the distance, keeps the on-screen values, and handles the
/// restart and return-to-menu buttons and the game over (tasks checked, progress saved, result
/// shown, menu loaded).
///
/// The truck and the enemies, which this module builds on, reach it only through SessionEvents:
/// a live handler subscribes to the events, and the complexity is SessionEvents' own value.
class PlayerSessionHandler final : public Component {
    IH_COMPONENT(PlayerSessionHandler)
public:
    /// Chase and menu scene names.
    static constexpr const char* kChaseScene = "GeneralGameState";
    static constexpr const char* kMenuScene = "MainMenuWithCustomization";
    /// Distances (metres) from which the session is Medium and High.
    static constexpr int32_t kMediumFrom = 5001, kHighFrom = 10000;

    /// The current difficulty level: read by the enemy spawner and by the player's healing.
    /// Process-wide (SessionEvents::complexity); it keeps the previous chase's value until the
    /// next session starts.
    static inline GameEnums::SessionComplexity& SessionComplexity = SessionEvents::complexity;
    /// The current (or, between chases, the last) session's record. Process-wide.
    static inline PlayerSessionData currentSessionData;

    /// The session's task set (shared asset; carries the session's run-time task state).
    std::shared_ptr<CurrentSessionTaskData> taskToSession;
    /// Truck position at the session start and at the last measurement.
    Vec3 startPostion{0};
    Vec3 endPosition{0};
    /// Whole seconds of game time at the session start and at the last measurement.
    int32_t startTime = 0;
    int32_t endTime = 0;
    /// The background load of the next scene; none until the session ends.
    std::shared_ptr<AsyncOperation> asyncLoad;

    /// Complexity for a session distance, metres: up to 5000 Low, 5001..9999 Medium, then High.
    static GameEnums::SessionComplexity ComplexityFor(int32_t traveledDistance);

    /// Picks a task set and shows it; OK starts the session. Last step of the chase start-up.
    void StartHandleSession();
    /// Starts the bookkeeping (the task window's OK).
    void StartSession();
    /// Measures distance and time and returns the record.
    PlayerSessionData CurrentSessionProgress();
    /// Refreshes the condition slider and the complexity (at the start, then on condition changes).
    void UpdatePlayerConditionValueAndSessionComplexity();
    /// The target slider follows the player's first-group target (SessionEvents'
    /// TargetConditionChanged while a handler lives).
    static void UpdateTargetConditionValueHandler();
    /// One more defeated enemy (ignored while no session runs); refreshes the two texts
    /// (SessionEvents' EnemyDefeated while a handler lives).
    static void IncreaseDefeatedEnemiesCountHandler();
    /// Toggles the chase camera between following and static.
    void ChangeCameraBehaviour();
    /// Loads the chase again; nothing is saved.
    void Restart();
    /// Ends the session (game over or return to menu): tasks, coins, save, result. Once per
    /// session: a second end (the menu button after a game over) changes nothing.
    void SaveCurrentSessionData();
    void BackToMainMenu() { SaveCurrentSessionData(); }
    /// Starts loading the next scene and shows the result view.
    void ShowDoneTasks();
    /// Lets the preloaded scene become active, if its load has started.
    void ActivateScene();

    /// Whether the session runs (OK pressed, not ended yet), and whether it has ended.
    bool sessionRunning() const { return m_running; }
    bool sessionEnded() const { return m_ended; }
    /// Whether the player confirmed the task window in this process (report).
    static inline bool taskWindowConfirmed = false;
    /// The session handler of the live chase scene, if any.
    static PlayerSessionHandler* Live();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    EntityCondition* TruckCondition() const;
    Player* SessionPlayer() const;
    Routine SetUpConditionSlider();
    Routine StoreDistanceAt(float seconds, int32_t PlayerSessionData::*slot);
    Routine LoadNextSceneSoon();

    bool m_running = false, m_ended = false;
    Handle<EntityCondition> m_listened;
};

} // namespace ih
