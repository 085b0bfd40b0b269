/*
 * Holds the one current language of the process and announces each choice of it. A component in
 * the scene listens for scene changes and applies the player's choice if there is one, otherwise
 * the device's language. Both ways end in SetUpLanguage, which runs the listeners even when the
 * language stays the same.
 */
#include "game/menu/Localization.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace ih {

IH_REGISTER_COMPONENT(Localization);

Event<>& Localization::OnLanguageChanged() {
    static Event<> e;
    return e;
}

GameEnums::Language Localization::LanguageOf(const std::string& systemLanguage) {
    return systemLanguage == "Russian" ? GameEnums::Language::RU : GameEnums::Language::ENG;
}

void Localization::SetUpLanguage() {
    SetUpLanguage(LanguageOf(Application::systemLanguage()));
}

void Localization::SetUpLanguage(GameEnums::Language language) {
    // Stored before the listeners run, because they read currentLanguage() to pick their text.
    s_currentLanguage = language;
    OnLanguageChanged().Invoke();
}

void Localization::SetChosenLanguage(bool chosen, GameEnums::Language language) {
    s_chosen = chosen;
    s_chosenLanguage = language;
}

void Localization::OnEnable() {
    auto& changed = SceneManager::activeSceneChanged();
    // Removing first keeps a single subscription even if OnEnable runs twice.
    changed.Remove<&Localization::OnActiveSceneChanged>(this);
    changed.Add<&Localization::OnActiveSceneChanged>(this);
}

void Localization::OnDisable() {
    SceneManager::activeSceneChanged().Remove<&Localization::OnActiveSceneChanged>(this);
}

void Localization::OnActiveSceneChanged(const std::string&, Scene*) {
    if (s_chosen)
        SetUpLanguage(s_chosenLanguage);
    else
        SetUpLanguage();
}

} // namespace ih
