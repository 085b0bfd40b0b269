#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace ih {

class Text;

/// A bilingual label: puts its Russian or English text into the text label of its own object, now
/// and after every language choice while it is enabled. An object without a text label is left
/// alone.
class LocalizedText final : public Component {
    IH_COMPONENT(LocalizedText)
public:
    /// The text label of the same object, taken when the component wakes; null when there is none.
    Handle<Text> text;
    /// Authored texts of the two languages (UTF-8, colour mark-up allowed).
    std::string RU;
    std::string ENG;

    /// Puts the current language's text into the label (a language other than the two known
    /// ones leaves it unchanged).
    void ResetText();
    /// ENG for ENG, RU for RU, "" for any other language value.
    std::string GetLocalizedText() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    // A label shown again after a language change must not keep the old language: it is set
    // afresh whenever it is enabled and follows changes while it is.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace ih
