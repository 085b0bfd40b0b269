#pragma once
#include "engine/core/Component.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace ih {

class Button;
class GameObject;

/// Pauses the chase: Escape (the phone's back key), the pause button, the window losing focus or
/// being minimised and the app going to the background all stop the game (no game time, physics,
/// ticks or routines; sounds hold; touches in flight are cancelled) and show the pause window.
/// Resume goes on exactly where the game stopped; Menu ends the session as the return-to-menu
/// button does. Coming back from the background leaves the game paused until the player resumes.
/// Nothing pauses once the session has ended (the result window is up).
class ChasePause final : public Component {
    IH_COMPONENT(ChasePause)
public:
    /// Shown while paused (with Resume and Menu on it).
    Handle<GameObject> pauseWindow;
    Handle<Button> resumeButton;
    Handle<Button> menuButton;
    /// The on-screen pause button of touch screens; hidden while paused.
    Handle<GameObject> pauseButton;

    /// Pauses from the next frame on; false when nothing may pause now (already paused, session over).
    bool Pause();
    /// Goes on from the next frame; false when not paused.
    bool Resume();
    /// Resumes and ends the session like the return-to-menu button (before the task window's OK,
    /// when there is no session yet, the menu is loaded straight away).
    void BackToMenu();
    bool isPaused() const { return m_paused; }
    /// Times the game was paused in this chase (report).
    int64_t pauses() const { return m_pauses; }

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Reads the pause key every frame, paused or not (components tick only while the game runs).
    class KeyWatch final : public EngineSystem {
    public:
        explicit KeyWatch(ChasePause& owner) : m_owner(owner) {}
        /// After the UI has routed this frame's pointers.
        int order() const override { return 910; }
        void PollInput() override;

    private:
        ChasePause& m_owner;
    };

    void OnApplicationPaused();
    void Show(bool paused);

    KeyWatch m_keys{*this};
    uint64_t m_appPauseListener = 0;
    bool m_paused = false;
    int64_t m_pauses = 0;
};

} // namespace ih
