#pragma once
#include "engine/core/Event.h"

namespace ih {

/// The platform's pause and resume: the window lost or regained focus, or the app was sent to
/// the background and brought back. Raised once per change, at the start of a frame. On resume,
/// every touch held before the pause is reported Canceled once and then forgotten.
class ApplicationEvents {
public:
    static Event<>& paused();
    static Event<>& resumed();
    /// Between a pause and its resume.
    static bool isPaused() { return s_paused; }
    /// Sent to the background (nothing is drawn until it returns).
    static bool inBackground() { return s_background; }

    // Platform backends.
    /// Focus lost (background false) or app sent away (background true); fires paused() once.
    static void RaisePause(bool background);
    /// Focus back or app back in front; fires resumed() once, when neither cause remains.
    static void RaiseResume(bool background);
    /// Forgets the state (tests, shutdown); listeners stay.
    static void Reset() { s_paused = s_background = s_unfocused = false; }

private:
    static inline bool s_paused = false, s_background = false, s_unfocused = false;
};

} // namespace ih
