#include "engine/platform/ApplicationEvents.h"

#include "engine/input/Input.h"

namespace ih {

Event<>& ApplicationEvents::paused() {
    static Event<> e;
    return e;
}

Event<>& ApplicationEvents::resumed() {
    static Event<> e;
    return e;
}

void ApplicationEvents::RaisePause(bool background) {
    (background ? s_background : s_unfocused) = true;
    if (s_paused) return;
    s_paused = true;
    paused().Invoke();
}

void ApplicationEvents::RaiseResume(bool background) {
    (background ? s_background : s_unfocused) = false;
    // Coming back to the foreground brings focus with it on phones; on desktop a focus event
    // follows anyway.
    if (background) s_unfocused = false;
    if (!s_paused || s_background || s_unfocused) return;
    s_paused = false;
    // Fingers that were down when the app went away are not down any more, whatever the last
    // events said.
    Input::PostCancelAll();
    resumed().Invoke();
}

} // namespace ih
