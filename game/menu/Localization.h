#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/framework/GameEnums.h"

#include <string>

namespace ih {

class Scene;

/// The language every text of the game is shown in, process-wide. A Localization placed in a scene
/// sets it from the device's system language on each change of the active scene (Russian for a
/// Russian device, English for any other) and then tells the listeners of OnLanguageChanged.
/// Texts read the language when they are shown; a text already on screen keeps its language.
class Localization final : public Component {
    IH_COMPONENT(Localization)
public:
    /// A parameterless callback run after each language choice.
    using LanguageChange = Event<>::Listener;

    /// RU until the language is first chosen.
    static GameEnums::Language currentLanguage() { return s_currentLanguage; }
    /// Run, in subscription order, after every SetUpLanguage (static: lives for the whole run).
    static Event<>& OnLanguageChanged();

    /// Chooses the language from the device and runs the OnLanguageChanged listeners.
    static void SetUpLanguage();
    /// Sets the language explicitly and runs the OnLanguageChanged listeners.
    static void SetUpLanguage(GameEnums::Language language);
    /// The player's own choice (the settings window), kept over every change of scene: while one
    /// is set, a scene change sets that language instead of the device's. `chosen` false: the
    /// device's language again.
    static void SetChosenLanguage(bool chosen, GameEnums::Language language);
    static bool hasChosenLanguage() { return s_chosen; }
    /// The language a system language name stands for ("Russian" -> RU, anything else -> ENG).
    static GameEnums::Language LanguageOf(const std::string& systemLanguage);

    void OnEnable() override;
    void OnDisable() override;

private:
    // Bound to this component rather than to the static function, so a component that is gone
    // leaves nothing behind in the scene manager's list.
    void OnActiveSceneChanged(const std::string& previous, Scene* scene);

    static inline GameEnums::Language s_currentLanguage = GameEnums::Language::RU;
    static inline GameEnums::Language s_chosenLanguage = GameEnums::Language::RU;
    static inline bool s_chosen = false;
};

} // namespace ih
