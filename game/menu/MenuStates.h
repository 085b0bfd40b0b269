#pragma once
#include "engine/core/Object.h"
#include "game/framework/StateMachine.h"

namespace ih {

class GameObject;
class MenuHandler;

/// A screen that is one window and the shared back button back to the main menu: entry shows the
/// window and the back button (bound to the return), exit hides both.
class WindowMenuState : public State<MenuHandler> {
public:
    void EnterState(MenuHandler* owner) override;
    void ExitState(MenuHandler* owner) override;
    /// The menu never updates its states per frame; calling this is a programming error.
    void UpdateState(MenuHandler* owner) override;
    /// Back to the main menu.
    void BackToMainMenu(MenuHandler* owner);

protected:
    virtual Handle<GameObject>& Window(MenuHandler* owner) const = 0;
    virtual const char* Name() const = 0;
    /// After the window shows, before the back button is bound.
    virtual void Entered(MenuHandler*) {}
};

/// The settings window (its controls are authored on it).
class SettingsState final : public WindowMenuState {
public:
    static SettingsState* Instance();
    void BackToMain(MenuHandler* owner) { BackToMainMenu(owner); }

protected:
    Handle<GameObject>& Window(MenuHandler* owner) const override;
    const char* Name() const override { return "SettingsState"; }
};

/// The player's statistics, read back from the save on every entry.
class StatisticsState final : public WindowMenuState {
public:
    static StatisticsState* Instance();

protected:
    Handle<GameObject>& Window(MenuHandler* owner) const override;
    const char* Name() const override { return "StatisticsState"; }
    void Entered(MenuHandler* owner) override;
};

/// The controls explained with a drawing of the chase's controls.
class ControlsTutorialState final : public WindowMenuState {
public:
    static ControlsTutorialState* Instance();

protected:
    Handle<GameObject>& Window(MenuHandler* owner) const override;
    const char* Name() const override { return "ControlsTutorialState"; }
};

} // namespace ih
