#include "game/session/PlayerSessionHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/CurrentSessionTaskData.h"
#include "game/data/DataReturnersHolder.h"
#include "game/framework/ISessionListener.h"
#include "game/framework/RunStatistics.h"
#include "game/framework/TargetData.h"
#include "game/session/FinishedSessions.h"
#include "game/session/GeneralGameUIHolder.h"
#include "game/session/PlayerStaticDataHandler.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/vehicle/Truck.h"
#include "game/vehicle/TruckData.h"
#include "game/weapons/EntityCondition.h"

#include <nlohmann/json.hpp>
#include <string>

namespace ih {

IH_REGISTER_COMPONENT(PlayerSessionHandler);

namespace {
Handle<PlayerSessionHandler> s_live;

// The live handlers share one listener: the events go to whichever handler is live.
struct LiveSessionListener final : ISessionListener {
    void EnemyDefeated() override { PlayerSessionHandler::IncreaseDefeatedEnemiesCountHandler(); }
    void TargetConditionChanged() override { PlayerSessionHandler::UpdateTargetConditionValueHandler(); }
};
LiveSessionListener s_listener;

int32_t WholeSecondsOfGameTime() {
    return int32_t(Time::time());
}
} // namespace

void PlayerSessionHandler::VisitFields(FieldVisitor&) {}

PlayerSessionHandler* PlayerSessionHandler::Live() {
    return s_live.Get();
}

void PlayerSessionHandler::Awake() {
    s_live = this;
    SessionEvents::Subscribe(&s_listener);
    // Statics only, so the section outlives the scene (a restart, the result's OK).
    RunReport::SetSection("session", [] {
        PlayerSessionData s = currentSessionData;
        if (PlayerSessionHandler* live = Live(); live && live->sessionRunning())
            s = live->CurrentSessionProgress();
        return nlohmann::json{
            {"traveledDistance", s.traveledDistance},
            {"traveledTime", s.traveledTime},
            {"defeatedEnemies", s.defeatedEnemies},
            {"enemies_spawned", RunStatistics::chase.enemiesSpawned},
            {"events", RunStatistics::chase.events.ByKind()},
            {"traveledDistance_1Minute", s.traveledDistance_1Minute},
            {"complexity", EnumNames<GameEnums::SessionComplexity>::ToName(SessionComplexity)},
            {"taskWindowConfirmed", taskWindowConfirmed}};
    });
}

void PlayerSessionHandler::OnDestroy() {
    if (s_live.Get() == this) s_live = nullptr;
    if (Live()) return;
    SessionEvents::Unsubscribe(&s_listener);
}

GameEnums::SessionComplexity PlayerSessionHandler::ComplexityFor(int32_t d) {
    if (d >= kHighFrom) return GameEnums::SessionComplexity::High;
    if (d >= kMediumFrom) return GameEnums::SessionComplexity::Medium;
    return GameEnums::SessionComplexity::Low;
}

Player* PlayerSessionHandler::SessionPlayer() const {
    return PlayerHandler::PlayerInstance.Get();
}

EntityCondition* PlayerSessionHandler::TruckCondition() const {
    Player* p = SessionPlayer();
    Truck* t = p ? p->truck.Get() : nullptr;
    return t ? t->trucksCondition.Get() : nullptr;
}

void PlayerSessionHandler::StartHandleSession() {
    // Pick the session's tasks.
    DataReturnersHolder* returners = DataReturnersHolder::Instance();
    std::shared_ptr<Data> picked =
        returners->TaskDataReturner ? returners->TaskDataReturner->GetRandomData() : nullptr;
    taskToSession = std::dynamic_pointer_cast<CurrentSessionTaskData>(picked);
    if (!taskToSession) {
        Debug::LogError(
            "The task data returner gave no CurrentSessionTaskData; the chase runs without a session");
        return;
    }
    taskToSession->IsDoneToFalse();
    GeneralGameUIHolder* ui = GeneralGameUIHolder::Instance();
    // Show them; the window's OK starts the session.
    if (TaskWindow* w = ui->windows.taskWindow.Get())
        w->ShowTaskToSession(*taskToSession, [this] { StartSession(); });
    else
        Debug::LogError("The chase UI has no task window; the session cannot be confirmed");
    // The target's bar travels with the target marker.
    if (Player* p = SessionPlayer()) {
        if (GameObject* marker = p->targetPoint.Get()) {
            if (Slider* s = marker->GetComponentInChildren<Slider>(true)) {
                ui->otherUI.targetConditionValue = s;
                s->minValue = 0;
            }
        }
    }
}

void PlayerSessionHandler::StartSession() {
    if (m_running || m_ended) return;
    EntityCondition* c = TruckCondition();
    if (!c) {
        Debug::LogError("The chase has no player truck condition; the session does not start");
        return;
    }
    taskWindowConfirmed = true;
    m_running = true;
    // A fresh record, the condition slider, and the buttons' listeners.
    currentSessionData = PlayerSessionData(0, 0, 0);
    StartCoroutine(SetUpConditionSlider());
    OtherUI& ui = GeneralGameUIHolder::Instance()->otherUI;
    if (Button* b = ui.changeCameraBehaviour.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener<&PlayerSessionHandler::ChangeCameraBehaviour>(this);
    }
    if (Button* b = ui.restartButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener<&PlayerSessionHandler::Restart>(this);
    }
    if (Button* b = ui.returnToMenuButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener<&PlayerSessionHandler::SaveCurrentSessionData>(this);
    }
    // The truck's condition ends the session at zero and updates the slider and complexity on every
    // change. Complexity is judged before the start position is taken, i.e. from the world origin.
    m_listened = c;
    c->OnZeroCondition.Add<&PlayerSessionHandler::SaveCurrentSessionData>(this);
    UpdatePlayerConditionValueAndSessionComplexity();
    c->OnCurrentConditionChanged.Add<&PlayerSessionHandler::UpdatePlayerConditionValueAndSessionComplexity>(
        this);
    // Where and when the session starts.
    if (Player* p = SessionPlayer()) startPostion = p->transform()->position();
    startTime = WholeSecondsOfGameTime();
    // The distances reached after one, three and five minutes.
    StartCoroutine(StoreDistanceAt(60, &PlayerSessionData::traveledDistance_1Minute));
    StartCoroutine(StoreDistanceAt(180, &PlayerSessionData::traveledDistance_3Minutes));
    StartCoroutine(StoreDistanceAt(300, &PlayerSessionData::traveledDistance_5Minutes));
}

Routine PlayerSessionHandler::SetUpConditionSlider() {
    co_await WaitForSecondsRealtime{1};
    Slider* s = GeneralGameUIHolder::Instance()->otherUI.playerConditionValue.Get();
    EntityCondition* c = TruckCondition();
    if (!s || !c) co_return;
    s->minValue = 0;
    s->maxValue = c->maxCondition();
    s->SetValue(c->currentCondition());
    if (Text* label = s->GetComponentInChildren<Text>(true)) label->SetText("");
}

Routine PlayerSessionHandler::StoreDistanceAt(float seconds, int32_t PlayerSessionData::*slot) {
    co_await WaitForSecondsRealtime{seconds};
    // A time point after the end changes nothing that was saved.
    if (!m_running) co_return;
    Player* p = SessionPlayer();
    if (!p) co_return;
    endPosition = p->transform()->position();
    currentSessionData.*slot = int32_t(endPosition.z - startPostion.z);
}

PlayerSessionData PlayerSessionHandler::CurrentSessionProgress() {
    if (Player* p = SessionPlayer()) endPosition = p->transform()->position();
    endTime = WholeSecondsOfGameTime();
    // Only the road axis counts; the cast truncates toward zero.
    currentSessionData.traveledDistance = int32_t(endPosition.z - startPostion.z);
    currentSessionData.traveledTime = endTime - startTime;
    return currentSessionData;
}

void PlayerSessionHandler::UpdatePlayerConditionValueAndSessionComplexity() {
    if (Slider* s = GeneralGameUIHolder::Instance()->otherUI.playerConditionValue.Get())
        if (EntityCondition* c = TruckCondition()) s->SetValue(c->currentCondition());
    SessionComplexity = ComplexityFor(CurrentSessionProgress().traveledDistance);
}

void PlayerSessionHandler::UpdateTargetConditionValueHandler() {
    Player* p = PlayerHandler::PlayerInstance.Get();
    EntityCondition* target =
        p && p->FirstTrackingGroupsTarget ? p->FirstTrackingGroupsTarget->target_condition.Get() : nullptr;
    Slider* s = GeneralGameUIHolder::Instance()->otherUI.targetConditionValue.Get();
    if (s && target) s->SetValue(target->currentCondition());
}

void PlayerSessionHandler::IncreaseDefeatedEnemiesCountHandler() {
    // Enemies destroyed before OK (or after the end) belong to no session of this chase.
    PlayerSessionHandler* live = Live();
    if (!live || !live->m_running) return;
    currentSessionData.defeatedEnemies += 1;
    OtherUI& ui = GeneralGameUIHolder::Instance()->otherUI;
    if (Text* t = ui.defeatedEnemiesCount.Get())
        t->SetText(std::to_string(currentSessionData.defeatedEnemies));
    if (Text* t = ui.traveledDistanceCount.Get())
        t->SetText(std::to_string(currentSessionData.traveledDistance));
}

void PlayerSessionHandler::ChangeCameraBehaviour() {
    PlayerHandler::staticCamera = !PlayerHandler::staticCamera;
}

void PlayerSessionHandler::Restart() {
    // Nothing is saved: the session's figures and task rewards are dropped.
    m_running = false;
    // After an end the file holds this session's rewards and the run-time copy does not yet; the
    // next chase must build on the file or its save would drop them.
    if (m_ended) PlayerStaticRunTimeData::LoadData();
    asyncLoad = SceneManager::LoadSceneAsync(kChaseScene);
    asyncLoad->SetAllowSceneActivation(true);
}

void PlayerSessionHandler::SaveCurrentSessionData() {
    // The menu button stays on screen after a game over; a second end would pay the session twice.
    if (!m_running || m_ended) return;
    m_running = false;
    m_ended = true;
    // Stop following the target and the truck's condition.
    if (Player* p = SessionPlayer())
        p->StopListenTargetCondition(GameEnums::TrackingGroup::FirstTrackingGroup);
    if (EntityCondition* c = m_listened.Get()) {
        c->OnCurrentConditionChanged
            .Remove<&PlayerSessionHandler::UpdatePlayerConditionValueAndSessionComplexity>(this);
        c->OnZeroCondition.Remove<&PlayerSessionHandler::SaveCurrentSessionData>(this);
    }
    m_listened = nullptr;
    // Check the tasks against the session's figures and pay their rewards.
    const PlayerSessionData session = CurrentSessionProgress();
    if (taskToSession) {
        taskToSession->CheckSession(session);
        PlayerStaticRunTimeData::coins += taskToSession->totalReward;
    }
    // Save the progress.
    if (TruckData* truck = PlayerStaticRunTimeData::playerTruckData.get())
        PlayerStaticDataHandler::SaveData(*truck, session);
    else
        Debug::LogError("No player truck data; the session was not saved");
    // Note the session for the report, then show the result and load the next scene.
    FinishedSessions::Add(
        {session.traveledDistance, session.traveledTime, session.defeatedEnemies,
         (taskToSession ? taskToSession->totalReward : 0) +
             PlayerStaticDataHandler::RewardCoinsForSession(session.defeatedEnemies, session.traveledDistance),
         PlayerStaticDataHandler::RewardExperienceForSession(session.defeatedEnemies, session.traveledDistance),
         RunStatistics::chase.enemiesSpawned, RunStatistics::chase.events.ByKind()});
    ShowDoneTasks();
}

void PlayerSessionHandler::ShowDoneTasks() {
    StartCoroutine(LoadNextSceneSoon());
    TaskWindow* w = GeneralGameUIHolder::Instance()->windows.taskWindow.Get();
    if (!w || !taskToSession) {
        Debug::LogError("The chase UI has no task window; the result cannot be shown");
        return;
    }
    w->ShowSessionProgress(currentSessionData, *taskToSession, [this] { ActivateScene(); });
}

Routine PlayerSessionHandler::LoadNextSceneSoon() {
    co_await WaitForSecondsRealtime{0.01f};
    asyncLoad = SceneManager::LoadSceneAsync(kMenuScene);
    asyncLoad->SetAllowSceneActivation(false);
}

void PlayerSessionHandler::ActivateScene() {
    if (!asyncLoad) return;
    // The menu reads the save back when it opens.
    asyncLoad->SetAllowSceneActivation(true);
}

} // namespace ih
