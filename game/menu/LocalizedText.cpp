/*
 * Shows one of two authored texts in the label of the same object. Awake finds the label; OnEnable
 * then fills it and subscribes to language changes, and OnDisable ends the subscription. Awake
 * must therefore have run before OnEnable.
 */
#include "game/menu/LocalizedText.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/menu/Localization.h"

namespace ih {

IH_REGISTER_COMPONENT(LocalizedText);

void LocalizedText::VisitFields(FieldVisitor& v) {
    v.Field("RU", RU);
    v.Field("ENG", ENG);
}

void LocalizedText::Awake() {
    text = GetComponent<Text>();
}

void LocalizedText::OnEnable() {
    // Without a label there is nothing to update, so the component doesn't subscribe at all.
    if (!text) return;
    ResetText();
    auto& changed = Localization::OnLanguageChanged();
    changed.Remove<&LocalizedText::ResetText>(this);
    changed.Add<&LocalizedText::ResetText>(this);
}

void LocalizedText::OnDisable() {
    Localization::OnLanguageChanged().Remove<&LocalizedText::ResetText>(this);
}

void LocalizedText::ResetText() {
    // Looked up on each call, since the label may have gone since Awake.
    Text* t = text.Get();
    if (!t) return;
    switch (Localization::currentLanguage()) {
    case GameEnums::Language::ENG:
        t->SetText(ENG);
        break;
    case GameEnums::Language::RU:
        t->SetText(RU);
        break;
    }
}

std::string LocalizedText::GetLocalizedText() const {
    switch (Localization::currentLanguage()) {
    case GameEnums::Language::ENG:
        return ENG;
    case GameEnums::Language::RU:
        return RU;
    }
    return {};
}

} // namespace ih
