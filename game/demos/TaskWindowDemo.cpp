/*
 * Cycles one task window between its start view and its result view. Start checks the references
 * and makes sure a truck is loaded, then ShowStart opens the first view; each OK callback starts a
 * coroutine that opens the other view on the next frame.
 */
#include "game/demos/TaskWindowDemo.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/session/PlayerStaticRunTimeData.h"
#include "game/session/TaskWindow.h"
#include "game/vehicle/TruckData.h"

namespace ih {

IH_REGISTER_COMPONENT(TaskWindowDemo);

void TaskWindowDemo::VisitFields(FieldVisitor& v) {
    v.Field("taskWindow", taskWindow);
    v.Field("sessionTask", sessionTask);
    v.Field("traveledDistance", traveledDistance);
    v.Field("defeatedEnemies", defeatedEnemies);
    v.Field("traveledTime", traveledTime);
}

void TaskWindowDemo::Start() {
    if (!taskWindow || !sessionTask) {
        Debug::LogError("TaskWindowDemo needs a taskWindow and a sessionTask");
        return;
    }
    // Started on its own, the demo has no player truck yet; the lap's coins follow its fire point.
    if (!PlayerStaticRunTimeData::playerTruckData)
        PlayerStaticRunTimeData::playerTruckData = AssetDatabase::Load<TruckData>("PlayerTruckData");
    ShowStart();
}

void TaskWindowDemo::ShowStart() {
    // The same task set is used on every round, so the marks of the last round are cleared before
    // it is shown again.
    sessionTask->IsDoneToFalse();
    taskWindow->ShowTaskToSession(*sessionTask, [this] { OnStartConfirmed(); });
    if (RunOptions::Get().autoplay) StartCoroutine(PressOkWhenShown());
}

void TaskWindowDemo::OnStartConfirmed() {
    // The set is checked against the sample figures before the result view receives it.
    sessionTask->CheckSession(sampleSession());
    StartCoroutine(ShowResultNextFrame());
}

Routine TaskWindowDemo::ShowResultNextFrame() {
    co_await NextFrame{};
    // The window may have been destroyed during the awaited frame.
    if (!taskWindow) co_return;
    taskWindow->ShowSessionProgress(sampleSession(), *sessionTask,
                                    [this] { StartCoroutine(ShowStartNextFrame()); });
}

Routine TaskWindowDemo::ShowStartNextFrame() {
    co_await NextFrame{};
    if (taskWindow) ShowStart();
}

Routine TaskWindowDemo::PressOkWhenShown() {
    // The wait also ends when the window itself is gone, and then nothing is pressed.
    while (taskWindow && !(taskWindow->okButton && taskWindow->okButton->gameObject()->activeInHierarchy()))
        co_await NextFrame{};
    if (taskWindow && taskWindow->okButton) taskWindow->okButton->Press();
}

} // namespace ih
