#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/CurrentSessionTaskData.h"
#include "game/framework/GameEnums.h"
#include "game/session/PlayerSessionData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ih {

class Button;
class GameObject;
class Text;
class Toggle;

/// The chase's task window: before the session it lists the tasks with their rewards (OK appears
/// after a short pause so the list is read), after it the same rows with a tick for each task
/// done, the session's figures and the coins earned. The window is this component's object.
///
/// A row is an object with the task's description text on itself, a toggle somewhere below it
/// (the tick), the reward text on child 1 and the progress text on child 2. The window needs a
/// row for every task of the largest set; rows past the current set keep their layout state.
class TaskWindow final : public Component {
    IH_COMPONENT(TaskWindow)
public:
    /// Real seconds the start view keeps OK hidden.
    static constexpr float kOkDelaySeconds = 2.f;

    /// Confirms the view; its listeners are replaced by every Show.
    Handle<Button> okButton;
    /// The result line; hidden in the start view.
    Handle<Text> totalRewardText;
    /// One row per task, in task order.
    std::vector<Handle<GameObject>> taskViewer;

    void VisitFields(FieldVisitor& v) override;

    /// The start view: the set's tasks with their rewards; OK runs onOKclick and then hides the
    /// window.
    void ShowTaskToSession(const CurrentSessionTaskData& sessionTask, std::function<void()> onOKclick);
    /// The result view: ticks, progress and the reward line for a finished session; OK runs
    /// onOKclick and then hides the window.
    void ShowSessionProgress(const PlayerSessionData& sessionData, const CurrentSessionTaskData& sessionTask,
                             std::function<void()> onOKclick);
    void HideWindow();

    /// The task's description in the current language; empty for a type without one.
    static std::string GetLocalizedTaskText(GameEnums::TaskType taskType, int32_t taskAmount);
    /// The result line in the current language: coins for the tasks and for the lap.
    static std::string GetLocalizedRewardText(int32_t totalRewardForTasks, int32_t rewardForSession);
    /// The progress shown for a task type ("{0} sec", "{0} m", "{0}"); false for a type without one.
    static bool GetProgressText(GameEnums::TaskType taskType, const PlayerSessionData& sessionData,
                                std::string& out);

private:
    /// Fills the rows both views share; false (with an error line) if the rows are too few.
    void FillRows(const CurrentSessionTaskData& sessionTask, const PlayerSessionData* sessionData);
    void BindOk(std::function<void()> onOKclick);
    Routine DelayedOk();

    RoutineHandle m_okDelay;
};

} // namespace ih
