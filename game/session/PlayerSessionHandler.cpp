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
    IncreaseDefeatedEnemiesCount = &PlayerSessionHandler::IncreaseDefeatedEnemiesCountHandler;
    UpdateTargetConditionValue = &PlayerSessionHandler::UpdateTargetConditionValueHandler;
    // Statics only, so the section outlives the scene (a restart, the result's OK).
    RunReport::SetSection("session", [] {
        PlayerSessionData s = currentSessionData;
        if (PlayerSessionHandler* live = Live(); live && live->sessionRunning())
            s = live->CurrentSessionProgress();
        return nlohmann::json{
            {"traveledDistance", s.traveledDistance},
            {"traveledTime", s.traveledTime},
            {"defeatedEnemies", s.defeatedEnemies},
            {"enemies_spawned", EnemiesSpawnedCount ? EnemiesSpawnedCount() : int64_t(0)},
            {"events", RoadEventsByKind ? RoadEventsByKind() : std::map<std::string, int64_t>{}},
            {"traveledDistance_1Minute", s.traveledDistance_1Minute},
            {"complexity", EnumNames<GameEnums::SessionComplexity>::ToName(SessionComplexity)},
            {"taskWindowConfirmed", taskWindowConfirmed}};
    });
}

void PlayerSessionHandler::OnDestroy() {
    if (s_live.Get() == this) s_live = nullptr;
    if (Live()) return;
    if (IncreaseDefeatedEnemiesCount == &PlayerSessionHandler::IncreaseDefeatedEnemiesCountHandler)
        IncreaseDefeatedEnemiesCount = nullptr;
    if (UpdateTargetConditionValue == &PlayerSessionHandler::UpdateTargetConditionValueHandler)
        UpdateTargetConditionValue = nullptr;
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
    // 1.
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
    // 2.
    if (TaskWindow* w = ui->windows.taskWindow.Get())
        w->ShowTaskToSession(*taskToSession, [this] { StartSession(); });
    else
        Debug::LogError("The chase UI has no task window; the session cannot be confirmed");
    // 3. The target's bar travels with the target marker.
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
    // 1.
    currentSessionData = PlayerSessionData(0, 0, 0);
    // 2.
    StartCoroutine(SetUpConditionSlider());
    // 3.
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
    // 4-6. Complexity is judged before the start position is taken, i.e. from the world origin.
    m_listened = c;
    c->OnZeroCondition.Add<&PlayerSessionHandler::SaveCurrentSessionData>(this);
    UpdatePlayerConditionValueAndSessionComplexity();
    c->OnCurrentConditionChanged.Add<&PlayerSessionHandler::UpdatePlayerConditionValueAndSessionComplexity>(
        this);
    // 7.
    if (Player* p = SessionPlayer()) startPostion = p->transform()->position();
    startTime = WholeSecondsOfGameTime();
    // 8.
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
    // 1.
    if (Player* p = SessionPlayer())
        p->StopListenTargetCondition(GameEnums::TrackingGroup::FirstTrackingGroup);
    // 2.
    if (EntityCondition* c = m_listened.Get()) {
        c->OnCurrentConditionChanged
            .Remove<&PlayerSessionHandler::UpdatePlayerConditionValueAndSessionComplexity>(this);
        c->OnZeroCondition.Remove<&PlayerSessionHandler::SaveCurrentSessionData>(this);
    }
    m_listened = nullptr;
    // 3-4.
    const PlayerSessionData session = CurrentSessionProgress();
    if (taskToSession) {
        taskToSession->CheckSession(session);
        PlayerStaticRunTimeData::coins += taskToSession->totalReward;
    }
    // 5.
    if (TruckData* truck = PlayerStaticRunTimeData::playerTruckData.get())
        PlayerStaticDataHandler::SaveData(*truck, session);
    else
        Debug::LogError("No player truck data; the session was not saved");
    FinishedSessions::Add(
        {session.traveledDistance, session.traveledTime, session.defeatedEnemies,
         (taskToSession ? taskToSession->totalReward : 0) +
             PlayerStaticDataHandler::RewardCoinsForSession(session.defeatedEnemies, session.traveledDistance),
         PlayerStaticDataHandler::RewardExperienceForSession(session.defeatedEnemies, session.traveledDistance)});
    // 6.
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
