/*
 * Shows one window at two moments: the tasks before a session and the results after it.
 * ShowTaskToSession and ShowSessionProgress each activate the window, settle the OK button's
 * delay, fill the rows through FillRows and bind the button through BindOk. A null session pointer
 * tells FillRows that there are no results yet. Pressing OK runs the caller's action and hides the
 * window.
 */
#include "game/session/TaskWindow.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menu/Localization.h"
#include "game/session/PlayerStaticDataHandler.h"

#include <fmt/format.h>

namespace ih {

IH_REGISTER_COMPONENT(TaskWindow);

namespace {

bool Russian() {
    return Localization::currentLanguage() == GameEnums::Language::RU;
}

// Null when the row has too few children or the child has no Text; SetText ignores null, so such a
// label is skipped.
Text* TextOnChild(GameObject* row, int index) {
    Transform* t = row->transform();
    return index < t->childCount() ? t->GetChild(index)->gameObject()->GetComponent<Text>() : nullptr;
}

void SetText(Text* text, std::string value) {
    if (text) text->text = std::move(value);
}

} // namespace

void TaskWindow::VisitFields(FieldVisitor& v) {
    v.Field("okButton", okButton);
    v.Field("totalRewardText", totalRewardText);
    v.Field("taskViewer", taskViewer);
}

// The language is asked at each call, so a text already shown changes only when the window is
// filled again. A task type outside the three cases gives an empty string.
std::string TaskWindow::GetLocalizedTaskText(GameEnums::TaskType taskType, int32_t taskAmount) {
    const bool ru = Russian();
    switch (taskType) {
    case GameEnums::TaskType::DestroyEnemies:
        return ru ? fmt::format("Уничтожь {0} врагов", taskAmount)
                  : fmt::format("Destroy {0} enemies", taskAmount);
    case GameEnums::TaskType::TravelDistance:
        return ru ? fmt::format("Проедь {0} метров", taskAmount)
                  : fmt::format("Travel {0} meters", taskAmount);
    case GameEnums::TaskType::TravelTime:
        return ru ? fmt::format("Проедь {0} секунд", taskAmount)
                  : fmt::format("Travel {0} seconds", taskAmount);
    }
    return {};
}

// The two amounts are not summed: 50 and 20 give "Total reward : 50 $ for the tasks + 20 $ for the
// lap".
std::string TaskWindow::GetLocalizedRewardText(int32_t totalRewardForTasks, int32_t rewardForSession) {
    if (Russian())
        return fmt::format("Получено денег : {0} $ за задания + {1} $ за заезд", totalRewardForTasks,
                           rewardForSession);
    return fmt::format("Total reward : {0} $ for the tasks + {1} $ for the lap", totalRewardForTasks,
                       rewardForSession);
}

// On false, out is left untouched and FillRows does not write the progress label.
bool TaskWindow::GetProgressText(GameEnums::TaskType taskType, const PlayerSessionData& s, std::string& out) {
    switch (taskType) {
    case GameEnums::TaskType::TravelTime:
        out = fmt::format("{0} sec", s.traveledTime);
        return true;
    case GameEnums::TaskType::TravelDistance:
        out = fmt::format("{0} m", s.traveledDistance);
        return true;
    case GameEnums::TaskType::DestroyEnemies:
        out = fmt::format("{0}", s.defeatedEnemies);
        return true;
    }
    return false;
}

void TaskWindow::FillRows(const CurrentSessionTaskData& sessionTask, const PlayerSessionData* sessionData) {
    const auto& tasks = sessionTask.tasks;
    if (tasks.size() > taskViewer.size())
        Debug::LogError(
            fmt::format("TaskWindow '{0}': {1} tasks in {2} but only {3} rows; the rest are not shown",
                        gameObject()->name(), tasks.size(), sessionTask.name(), taskViewer.size()));
    // Task i goes to row i. With 4 tasks and 3 rows, rows 0 to 2 are filled; a row that is not set
    // loses its task rather than shifting the later ones.
    for (size_t i = 0; i < tasks.size() && i < taskViewer.size(); ++i) {
        GameObject* row = taskViewer[i].Get();
        if (!row) {
            Debug::LogError(fmt::format("TaskWindow '{0}': row {1} is not set", gameObject()->name(), i));
            continue;
        }
        const auto& task = tasks[i];
        row->SetActive(true);
        Toggle* tick = row->GetComponentInChildren<Toggle>(true);
        if (tick) {
            tick->gameObject()->SetActive(true);
            // The start view clears the tick even if isDone is set; the results view copies
            // isDone, so tasks must be judged before it opens.
            tick->SetIsOn(sessionData ? task.isDone : false);
        }
        SetText(row->GetComponent<Text>(), GetLocalizedTaskText(task.taskType, task.taskAmount));
        SetText(TextOnChild(row, 1), fmt::format("{0}$", task.reward));
        if (!sessionData) {
            SetText(TextOnChild(row, 2), "0");
        } else if (std::string progress; GetProgressText(task.taskType, *sessionData, progress)) {
            SetText(TextOnChild(row, 2), std::move(progress));
        }
    }
}

void TaskWindow::BindOk(std::function<void()> onOKclick) {
    Button* ok = okButton.Get();
    if (!ok) {
        Debug::LogError(fmt::format("TaskWindow '{0}' has no okButton", gameObject()->name()));
        return;
    }
    // The window is reused, so actions from earlier showings are removed first; otherwise one
    // press would run them again.
    ok->onClick.RemoveAllListeners();
    ok->onClick.AddListener([action = std::move(onOKclick)] {
        // Calling an empty std::function throws; with this test a caller may pass none.
        if (action) action();
    });
    ok->onClick.AddListener<&TaskWindow::HideWindow>(this);
}

Routine TaskWindow::DelayedOk() {
    if (Button* ok = okButton.Get()) ok->gameObject()->SetActive(false);
    co_await WaitForSecondsRealtime{kOkDelaySeconds};
    if (Button* ok = okButton.Get()) ok->gameObject()->SetActive(true);
}

void TaskWindow::ShowTaskToSession(const CurrentSessionTaskData& sessionTask,
                                   std::function<void()> onOKclick) {
    gameObject()->SetActive(true);
    // A pause left from an earlier showing is stopped first, or it could bring OK back before the
    // new one ends.
    StopCoroutine(m_okDelay);
    m_okDelay = StartCoroutine(DelayedOk());
    FillRows(sessionTask, nullptr);
    if (Text* total = totalRewardText.Get()) total->gameObject()->SetActive(false);
    BindOk(std::move(onOKclick));
}

void TaskWindow::ShowSessionProgress(const PlayerSessionData& sessionData,
                                     const CurrentSessionTaskData& sessionTask,
                                     std::function<void()> onOKclick) {
    gameObject()->SetActive(true);
    // A start view closed before its pause ran out would otherwise leave OK hidden for good.
    StopCoroutine(m_okDelay);
    if (Button* ok = okButton.Get()) ok->gameObject()->SetActive(true);
    FillRows(sessionTask, &sessionData);
    if (Text* total = totalRewardText.Get()) {
        total->gameObject()->SetActive(true);
        // The task part is the stored total; the lap part is worked out here at the truck's
        // current fire point type, so changing that type beforehand changes the figure.
        total->text = GetLocalizedRewardText(sessionTask.totalReward,
                                             PlayerStaticDataHandler::RewardCoinsForSession(
                                                 sessionData.defeatedEnemies, sessionData.traveledDistance));
    }
    BindOk(std::move(onOKclick));
}

void TaskWindow::HideWindow() {
    gameObject()->SetActive(false);
}

} // namespace ih
