/*
 * Owns the menu's state machine and the background load of the chase scene, and offers the states
 * small helpers for windows and buttons. Enabling it opens the main menu and starts the load,
 * which is held back once begun. A state later calls ActivateGeneralGameScene, which releases the
 * held scene, or waits if the load hasn't begun. Along the way it gathers entry counts and timings
 * for the run report in process-wide storage.
 */
#include "game/menu/MenuHandler.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menu/MainMenuState.h"
#include "game/menu/MenuServiceHooks.h"
#include "game/menu/WarningStrings.h"
#include "game/menu/WarningWindow.h"
#include "game/services/GoogleAdmobHandler.h"
#include "game/session/SaveNotices.h"
#include "game/vehicle/PlayerHandler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace ih {

IH_REGISTER_COMPONENT(MenuHandler);

namespace {
// A local static is built on first use, so callers don't depend on the order in which globals are
// initialised.
std::map<std::string, int>& Entries() {
    static std::map<std::string, int> e;
    return e;
}
// Process-wide, so the figures outlive the menu scene that measured them.
double s_longestFrameMs = 0;
double s_activationMs = 0;
std::shared_ptr<AsyncOperation> s_activating;

// Takes the time from the operation once it is done, then lets go of it. The longest activation of
// the run is kept: 120 ms followed by 90 ms still reports 120.
double ActivationMs() {
    if (s_activating && s_activating->isDone()) {
        s_activationMs = std::max(s_activationMs, s_activating->activationMs());
        s_activating.reset();
    }
    return s_activationMs;
}
} // namespace

void MenuHandler::VisitFields(FieldVisitor& v) {
    v.Field("mainMenu", mainMenu);
    v.Field("statistics", statistics);
    v.Field("settings", settings);
    v.Field("feedBack", feedBack);
    v.Field("controlsTutorial", controlsTutorial);
    v.Field("specialThanks", specialThanks);
    v.Field("advertisementConsent", advertisementConsent);
    v.Field("BackButton", BackButton);
}

void MenuHandler::CountEntry(const char* stateName) {
    Entries()[stateName]++;
}
const std::map<std::string, int>& MenuHandler::entries() {
    return Entries();
}

void MenuHandler::OnEnable() {
    // The callback captures nothing, so the report can still be made after this component is gone.
    RunReport::SetSection("menu", [] {
        return nlohmann::json{{"entries", Entries()},
                              {"longest_frame_ms", s_longestFrameMs},
                              {"activation_ms", ActivationMs()}};
    });
    // The menu starts on its main screen.
    menu = std::make_unique<StateMachine<MenuHandler>>(this);
    menu->ChangeState(MainMenuState::Instance());
    // Where the camera stands as the menu opens.
    if (Camera* cam = PlayerHandler::Camera.Get()) cameraStartPosition = cam->transform()->position();
    // The preview stands; physics must not move it.
    if (GameObject* preview = GameObject::Find(kPreviewTruck)) {
        if (Rigidbody* body = preview->GetComponent<Rigidbody>()) body->SetKinematic(true);
    }
    // The chase loads in the background while the player is in the menu.
    StartCoroutine(AsyncGeneralGameSceceLoad());
    // Adverts may show again in the menu; the advertising handler asks for consent first.
    GoogleAdmobHandler::isPlaying = false;
    if (MenuServiceHooks::AdConsentHandle) MenuServiceHooks::AdConsentHandle();
}

// Runs half a second of real time after the menu opens. Until then asyncGeneralGameLoad is null,
// which is how StartGeneralGame tells that the load hasn't begun.
Routine MenuHandler::AsyncGeneralGameSceceLoad() {
    co_await WaitForSecondsRealtime{0.5f};
    asyncGeneralGameLoad = SceneManager::LoadSceneAsync(kChaseScene);
    // Without this the chase would take over as soon as it had loaded, with the player still in
    // the menu.
    asyncGeneralGameLoad->SetAllowSceneActivation(false);
    StartCoroutine(WatchLoadFrames());
}

// Measures the gap between frames for as long as the scene is held back, and ends once activation
// is allowed. Gaps of 16, 45 and 17 ms leave 45, unless an earlier visit to the menu was worse.
Routine MenuHandler::WatchLoadFrames() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (asyncGeneralGameLoad && !asyncGeneralGameLoad->allowSceneActivation()) {
        co_await NextFrame{};
        const auto now = Clock::now();
        s_longestFrameMs =
            std::max(s_longestFrameMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
}

void MenuHandler::ActivateGeneralGameScene() {
    StartCoroutine(StartGeneralGame());
}

// A press 0.2 s after the menu opens finds no load yet, waits one second and tries again at about
// 1.2 s, by which time the load has normally begun.
Routine MenuHandler::StartGeneralGame() {
    if (!asyncGeneralGameLoad) {
        // Pressed before the load began: the press is kept and tried again.
        co_await WaitForSecondsRealtime{1};
        StartCoroutine(StartGeneralGame());
        co_return;
    }
    WarningWindow* w = WarningWindow::Instance();
    w->ShowWarning(WarningStrings::LoadGeneralGameWarning());
    // The notice has to stay up until the chase replaces the menu, so its OK button is hidden.
    if (Button* ok = w->okButton.Get()) ok->gameObject()->SetActive(false);
    // The shared pointer keeps the operation alive beyond this component, so that ActivationMs can
    // read its time later.
    s_activating = asyncGeneralGameLoad;
    asyncGeneralGameLoad->SetAllowSceneActivation(true);
}

// Joins the pending notices into one message with an empty line between them, so several need only
// one window. With none pending, no window opens.
void MenuHandler::ShowSaveNotices() {
    std::string message;
    for (SaveNotice n : SaveNotices::TakeAll()) {
        if (!message.empty()) message += "\n\n";
        message += WarningStrings::SaveNoticeText(n);
    }
    if (!message.empty()) WarningWindow::Instance()->ShowWarning(message);
}

// Null when the object is missing or has no Button; Bind and Clear both accept that.
Button* MenuHandler::backButton() const {
    GameObject* go = BackButton.Get();
    return go ? go->GetComponent<Button>() : nullptr;
}

void MenuHandler::ShowBackButton(bool shown) {
    Show(BackButton, shown);
}

void MenuHandler::SetBackButtonText(const std::string& text) {
    if (GameObject* go = BackButton.Get())
        if (Text* t = go->GetComponentInChildren<Text>(true)) t->SetText(text);
}

// Replaces the button's actions instead of adding to them. A state that binds on each entry
// therefore still gets one run per press after its second entry.
void MenuHandler::Bind(Button* button, std::initializer_list<std::function<void()>> actions) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    for (const auto& a : actions)
        button->onClick.AddListener(a);
}

void MenuHandler::Clear(Button* button) {
    if (button) button->onClick.RemoveAllListeners();
}

void MenuHandler::Show(const Handle<GameObject>& object, bool shown) {
    if (GameObject* go = object.Get()) go->SetActive(shown);
}

} // namespace ih
