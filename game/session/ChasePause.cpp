/*
 * Funnels the pause button, the Escape key and the application's pause event into Pause, and its
 * counterpart Resume undoes it. The m_paused flag keeps the engine loop's pause state, the window
 * and the counters in step, so repeated requests do nothing. Enabling hooks up the key watcher and
 * the application event; disabling unhooks both and lifts a pause still in force.
 */
#include "game/session/ChasePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/platform/ApplicationEvents.h"
#include "engine/ui/Button.h"
#include "game/session/PlayerSessionHandler.h"

namespace ih {

IH_REGISTER_COMPONENT(ChasePause);

namespace {
// Statics, so the report still has them after the chase scene is gone.
int64_t s_pausesInRun = 0;
// Changed by Pause and Resume only, so a chase torn down while paused is still reported as paused.
bool s_pausedAtEnd = false;
} // namespace

void ChasePause::VisitFields(FieldVisitor& v) {
    v.Field("pauseWindow", pauseWindow);
    v.Field("resumeButton", resumeButton);
    v.Field("menuButton", menuButton);
    v.Field("pauseButton", pauseButton);
}

void ChasePause::Start() {
    RunReport::SetSection("pause", [] {
        return nlohmann::json{{"pauses", s_pausesInRun}, {"paused", s_pausedAtEnd}};
    });
    if (Button* b = resumeButton.Get()) {
        // Clearing first means one click runs the handler once, whatever was attached before.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener<&ChasePause::Resume>(this);
    }
    if (Button* b = menuButton.Get()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener<&ChasePause::BackToMenu>(this);
    }
    if (GameObject* p = pauseButton.Get())
        if (Button* b = p->GetComponent<Button>()) {
            b->onClick.RemoveAllListeners();
            b->onClick.AddListener<&ChasePause::Pause>(this);
        }
    Show(false);
}

void ChasePause::OnEnable() {
    EngineLoop::AddSystem(&m_keys);
    // The callback holds this component's address, so the id is kept for OnDisable to remove it.
    m_appPauseListener = ApplicationEvents::paused().Add([this] { OnApplicationPaused(); });
}

void ChasePause::OnDisable() {
    EngineLoop::RemoveSystem(&m_keys);
    ApplicationEvents::paused().Remove(m_appPauseListener);
    m_appPauseListener = 0;
    // A chase that goes away paused must not leave the next scene frozen.
    if (m_paused) {
        m_paused = false;
        EngineLoop::SetPaused(false);
    }
}

void ChasePause::OnDestroy() {
    // The watcher is a member of this component, so the loop must not keep its address beyond this
    // point.
    EngineLoop::RemoveSystem(&m_keys);
}

bool ChasePause::Pause() {
    if (m_paused) return false;
    // A missing session handler does not block pausing; only an ended session does.
    if (PlayerSessionHandler* h = PlayerSessionHandler::Live(); h && h->sessionEnded()) return false;
    m_paused = true;
    m_pauses++;
    s_pausesInRun++;
    s_pausedAtEnd = true;
    EngineLoop::SetPaused(true);
    // A finger that was steering or holding a boost when the game stopped is not trusted after it.
    Input::PostCancelAll();
    Show(true);
    return true;
}

bool ChasePause::Resume() {
    if (!m_paused) return false;
    m_paused = false;
    s_pausedAtEnd = false;
    EngineLoop::SetPaused(false);
    Show(false);
    return true;
}

void ChasePause::BackToMenu() {
    // Does nothing when not paused. It comes first because routines stand still while the loop is
    // paused.
    Resume();
    PlayerSessionHandler* h = PlayerSessionHandler::Live();
    if (!h || h->sessionEnded()) return;
    if (h->sessionRunning()) {
        // The session handler takes over the ending from here, so no scene is loaded directly.
        h->SaveCurrentSessionData();
        return;
    }
    // No session yet (the task window is still up): nothing to count or save.
    SceneManager::LoadSceneAsync(PlayerSessionHandler::kMenuScene)->SetAllowSceneActivation(true);
}

void ChasePause::OnApplicationPaused() {
    Pause();
}

void ChasePause::Show(bool paused) {
    if (GameObject* w = pauseWindow.Get()) w->SetActive(paused);
    if (GameObject* p = pauseButton.Get()) p->SetActive(!paused);
}

void ChasePause::KeyWatch::PollInput() {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // Escape toggles, but Pause may still refuse once the session has ended.
    if (m_owner.isPaused())
        m_owner.Resume();
    else
        m_owner.Pause();
}

} // namespace ih
