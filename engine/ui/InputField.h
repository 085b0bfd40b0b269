#pragma once
#include "engine/core/EnumNames.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

#include <string>

namespace ih {

class Graphic;
class Text;

/// SingleLine: Return ends editing; MultiLine: Return starts a new line.
#define IH_INPUT_LINE_TYPES(X) X(SingleLine) X(MultiLine)
enum class InputLineType : uint8_t { IH_INPUT_LINE_TYPES(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(InputLineType, IH_INPUT_LINE_TYPES)

/// A text entry box. A press on it starts editing (text input from the platform, a blinking caret
/// in `textComponent`); Return (single line), Escape or a press elsewhere ends it. Text is UTF-8
/// and is shown as typed (no mark-up). `placeholder` shows while the text is empty.
class InputField final : public Selectable {
    IH_COMPONENT(InputField)
public:
    std::string text;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    InputLineType lineType = InputLineType::SingleLine;
    /// Most code points the text may hold; 0 = no limit.
    int characterLimit = 0;
    /// Caret blinks per second; 0 = steady.
    float caretBlinkRate = 1.f;
    /// Runs with the text after every edit.
    UiEvent<const std::string&> onValueChanged;
    /// Runs with the text when editing ends.
    UiEvent<const std::string&> onEndEdit;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    /// Replaces the text (cut to the limit); listeners run if it changed.
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);
    bool isFocused() const { return m_focused; }
    /// Caret position, a byte index into `text` on a code point boundary.
    size_t caretPosition() const { return m_caret; }
    void SetCaretPosition(size_t byteIndex);
    /// Starts / ends editing from code.
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected(UiInput& input) override;

private:
    void Insert(std::string_view typed);
    void Erase(size_t from, size_t to);
    void Changed();
    void MoveVertically(int lines);
    void RefreshView();
    size_t LimitLength(std::string& s) const;

    bool m_focused = false;
    size_t m_caret = 0;
    float m_blinkStart = 0;
};

} // namespace ih
