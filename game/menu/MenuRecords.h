#pragma once
#include "engine/core/Object.h"

namespace ih {

class Button;
class FieldVisitor;
class GameObject;

/// The authored widgets of the menu screens, one record per screen; the code never creates them.

/// The main menu's window and its buttons.
struct MainMenu {
    Handle<GameObject> MainMenuWindow;
    Handle<Button> PlayButton;
    /// Opens the customization screen (truck and gun shop).
    Handle<Button> CustomizeButton;
    Handle<Button> ViewStatisticsButton;
    Handle<Button> SettingsButton;
    Handle<Button> LogInButton;
    Handle<Button> SendFeedbackButton;
    Handle<Button> ControlsTutorialButton;
    Handle<Button> SpecialThanksButton;
    Handle<Button> QuitButton;
    void VisitFields(FieldVisitor& v);
};

struct Statistics {
    Handle<GameObject> StatisticsWindow;
    void VisitFields(FieldVisitor& v);
};

/// The settings screen's record (named apart from the engine's Settings, the settings file).
struct MenuSettings {
    Handle<GameObject> SettingsWindow;
    void VisitFields(FieldVisitor& v);
};

struct ControlsTutorial {
    Handle<GameObject> controlsTutprialWindow;
    void VisitFields(FieldVisitor& v);
};

struct SpecialThanks {
    Handle<GameObject> SpecialThanksWindow;
    void VisitFields(FieldVisitor& v);
};

/// The advertising-consent question; the advertising handler shows it and binds its buttons.
struct AdvertisementConsent {
    Handle<GameObject> AdvertisementConsentWindow;
    Handle<Button> AgreeButton;
    Handle<Button> DisagreeButton;
    void VisitFields(FieldVisitor& v);
};

} // namespace ih
