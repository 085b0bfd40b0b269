#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/data/CurrentSessionTaskData.h"
#include "game/session/PlayerSessionData.h"

#include <memory>

namespace ih {

class TaskWindow;

/// Shows the task window on its own (scene "TaskWindowDemo"): the start view of a task set, and on
/// OK the result view for sample session figures; OK there goes back to the start view. With
/// --autoplay it presses OK itself as soon as the button shows.
class TaskWindowDemo final : public Component {
    IH_COMPONENT(TaskWindowDemo)
public:
    /// The window shown (the scene's TaskWindow instance).
    Handle<TaskWindow> taskWindow;
    /// The task set shown; reset each time the start view opens.
    std::shared_ptr<CurrentSessionTaskData> sessionTask;
    /// The session the result view reports: metres, enemies, seconds.
    int32_t traveledDistance = 2450;
    int32_t defeatedEnemies = 4;
    int32_t traveledTime = 75;

    void VisitFields(FieldVisitor& v) override;
    void Start() override;

    /// What the result view shows.
    PlayerSessionData sampleSession() const { return {traveledDistance, defeatedEnemies, traveledTime}; }

private:
    void ShowStart();
    void OnStartConfirmed();
    // OK hides the window right after its action, so the next view opens a frame later.
    Routine ShowResultNextFrame();
    Routine ShowStartNextFrame();
    Routine PressOkWhenShown();
};

} // namespace ih
