/*
 * Passes the handles of the menu screen records to a FieldVisitor, each under a string key. The
 * records hold no logic of their own: what is done with a handle is up to the visitor, and a
 * handle left out here is one the visitor never meets.
 */
#include "game/menu/MenuRecords.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ih {

void MainMenu::VisitFields(FieldVisitor& v) {
    v.Field("MainMenuWindow", MainMenuWindow);
    v.Field("PlayButton", PlayButton);
    v.Field("CustomizeButton", CustomizeButton);
    v.Field("ViewStatisticsButton", ViewStatisticsButton);
    v.Field("SettingsButton", SettingsButton);
    v.Field("LogInButton", LogInButton);
    v.Field("SendFeedbackButton", SendFeedbackButton);
    v.Field("ControlsTutorialButton", ControlsTutorialButton);
    v.Field("SpecialThanksButton", SpecialThanksButton);
    v.Field("QuitButton", QuitButton);
}

void Statistics::VisitFields(FieldVisitor& v) {
    v.Field("StatisticsWindow", StatisticsWindow);
}
void MenuSettings::VisitFields(FieldVisitor& v) {
    v.Field("SettingsWindow", SettingsWindow);
}
void ControlsTutorial::VisitFields(FieldVisitor& v) {
    // The key repeats the member's spelling letter for letter. The visitor knows the field by this
    // string, so anything keyed by it has to change together with it.
    v.Field("controlsTutprialWindow", controlsTutprialWindow);
}
void SpecialThanks::VisitFields(FieldVisitor& v) {
    v.Field("SpecialThanksWindow", SpecialThanksWindow);
}

void AdvertisementConsent::VisitFields(FieldVisitor& v) {
    v.Field("AdvertisementConsentWindow", AdvertisementConsentWindow);
    v.Field("AgreeButton", AgreeButton);
    v.Field("DisagreeButton", DisagreeButton);
}

} // namespace ih
