#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/MathUtil.h"
#include "game/framework/Singleton.h"
#include "game/framework/StateMachine.h"
#include "game/menu/Feedback.h"
#include "game/menu/MenuRecords.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

namespace ih {

class AsyncOperation;

/// The menu scene's owner of the screens: a state machine whose states are the screens (main
/// menu, statistics, settings, controls tutorial, ...), the authored widgets of each screen, the
/// one back button every screen shares, and the chase scene loading in the background until Play
/// lets it in.
class MenuHandler final : public Singleton<MenuHandler> {
    IH_COMPONENT(MenuHandler)
public:
    /// The scene the menu loads behind itself.
    static constexpr const char* kChaseScene = "GeneralGameState";
    /// The name the preview truck's clone carries.
    static constexpr const char* kPreviewTruck = "PlayerTruckPreset(Clone)";

    /// Created when the handler is enabled; lives as long as the scene.
    std::unique_ptr<StateMachine<MenuHandler>> menu;
    MainMenu mainMenu;
    Statistics statistics;
    MenuSettings settings;
    /// The feedback form (FeedbackSendState).
    Feedback feedBack;
    ControlsTutorial controlsTutorial;
    SpecialThanks specialThanks;
    AdvertisementConsent advertisementConsent;
    /// The back button every screen shares: an object with a button and a child text label.
    Handle<GameObject> BackButton;
    /// The main camera's world position when the menu started, metres.
    Vec3 cameraStartPosition{0};
    /// The background load of the chase scene; empty until it has begun.
    std::shared_ptr<AsyncOperation> asyncGeneralGameLoad;

    /// Starts the background load of the chase scene (after a short pause).
    Routine AsyncGeneralGameSceceLoad();
    /// Lets the chase scene in once its load has begun (see StartGeneralGame).
    void ActivateGeneralGameScene();
    /// Shows the loading message (with no way to close it) and releases the held activation;
    /// retries every second while the load has not begun.
    Routine StartGeneralGame();

    /// The shared back button's Button, or null.
    Button* backButton() const;
    void ShowBackButton(bool shown);
    /// Sets the first text label under the back button.
    void SetBackButtonText(const std::string& text);

    /// Clears every action of `button`, then adds `actions` in order.
    static void Bind(Button* button, std::initializer_list<std::function<void()>> actions);
    /// Clears every action of `button`.
    static void Clear(Button* button);
    /// Shows or hides an object with its children (nothing for a null handle).
    static void Show(const Handle<GameObject>& object, bool shown);

    /// Shows the save problems not told yet, all in one message (nothing when there are none).
    static void ShowSaveNotices();

    /// Counts a screen's entry for the run's report (by state name).
    static void CountEntry(const char* stateName);
    /// Entries of each screen in this process, by state name.
    static const std::map<std::string, int>& entries();

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;

private:
    /// Measures the menu's frames (wall clock) from the start of the chase scene's load until Play
    /// lets it in, for the run's report.
    Routine WatchLoadFrames();
};

} // namespace ih
