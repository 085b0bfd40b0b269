/*
 * Edits a UTF-8 string from key presses and typed text, and mirrors it into a Text component with
 * a caret. The event system decides on focus: OnSelect and OnDeselect switch editing on and off,
 * and OnUpdateSelected applies each frame's keys in between. User edits pass through Insert or
 * Erase, which end in Changed to refresh the view and notify listeners. `m_caret` is a byte index
 * that must stay on a character boundary within `text`, so code that replaces the text has to snap
 * it again.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/Utf8.h"

#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(InputField);

void InputField::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("text", text);
    v.Field("textComponent", textComponent);
    v.Field("placeholder", placeholder);
    v.Field("lineType", lineType);
    v.Field("characterLimit", characterLimit);
    v.Field("caretBlinkRate", caretBlinkRate);
}

void InputField::Awake() {
    Selectable::Awake();
    LimitLength(text);
    m_caret = text.size();
    RefreshView();
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshView();
}

// Cuts by code points, not bytes: with a limit of 2, "aéb" is stepped to byte 1, then 3, and keeps
// "aé". A limit of 0 or less means no limit.
size_t InputField::LimitLength(std::string& s) const {
    if (characterLimit <= 0) return s.size();
    size_t i = 0;
    for (int n = 0; i < s.size() && n < characterLimit; ++n)
        i = utf8::NextBoundary(s, i);
    s.resize(i);
    return i;
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    text = t;
    LimitLength(text);
    m_caret = utf8::Snap(text, m_caret);
    RefreshView();
}

void InputField::SetText(std::string_view t) {
    std::string before = text;
    SetTextWithoutNotify(t);
    // The comparison uses the text after the limit was applied, so a long string cut back to the
    // present text notifies nobody.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::SetCaretPosition(size_t byteIndex) {
    m_caret = utf8::Snap(text, byteIndex);
    // Restarting the blink shows the caret right after it moves.
    m_blinkStart = Time::realtimeSinceStartup();
}

void InputField::ActivateInputField() {
    // Focus goes through the event system, so the field selected before is told to stop editing.
    if (IsInteractable()) EventSystem::SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (EventSystem::currentSelected() == this) EventSystem::SetSelected(nullptr);
}

void InputField::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (!IsInteractable()) return;
    // Put the caret where the press landed when the text has been laid out (not in headless runs).
    Text* t = textComponent.Get();
    // The layout's indices fit only the string it shows; if that differs from `text`, the caret
    // would land at a wrong byte.
    if (t && !t->layout().lines().empty() && t->shownText() == text) {
        Vec2 local = e.position - t->drawnOrigin();
        SetCaretPosition(t->layout().IndexAt(local));
    } else if (!m_focused) {
        m_caret = text.size();
    }
}

void InputField::OnSelect() {
    if (m_focused) return;
    m_focused = true;
    m_blinkStart = Time::realtimeSinceStartup();
    if (UiInput* in = EventSystem::input()) in->SetTextInputActive(true);
}

void InputField::OnDeselect() {
    if (!m_focused) return;
    m_focused = false;
    if (UiInput* in = EventSystem::input()) in->SetTextInputActive(false);
    // Focus is already off here, so this hides the caret before listeners of `onEndEdit` run.
    RefreshView();
    onEndEdit.Invoke(text);
}

void InputField::Changed() {
    m_blinkStart = Time::realtimeSinceStartup();
    RefreshView();
    onValueChanged.Invoke(text);
}

void InputField::Insert(std::string_view typed) {
    // Control characters never enter the text; a line break only in multi-line fields.
    std::string clean;
    for (size_t i = 0; i < typed.size();) {
        char32_t c = utf8::Next(typed, i);
        // Done before the checks, so a carriage return is a line break in multi-line fields and
        // dropped in others.
        if (c == '\r') c = '\n';
        if (c == '\n' && lineType != InputLineType::MultiLine) continue;
        if ((c < 0x20 && c != '\n') || c == 0x7F) continue;
        utf8::Append(clean, c);
    }
    if (clean.empty()) return;
    if (characterLimit > 0) {
        // The inner minimum keeps the unsigned subtraction from wrapping: limit 10 with 12
        // characters present gives 0, with 8 it gives 2.
        size_t room = size_t(characterLimit) - std::min(size_t(characterLimit), utf8::Length(text));
        size_t cut = 0;
        for (size_t n = 0; cut < clean.size() && n < room; ++n)
            cut = utf8::NextBoundary(clean, cut);
        clean.resize(cut);
        if (clean.empty()) return;
    }
    text.insert(m_caret, clean);
    m_caret += clean.size();
    Changed();
}

void InputField::Erase(size_t from, size_t to) {
    // An empty or out-of-range span changes nothing and sends no notification.
    if (to <= from || to > text.size()) return;
    text.erase(from, to - from);
    m_caret = from;
    Changed();
}

void InputField::MoveVertically(int lines) {
    Text* t = textComponent.Get();
    if (!t || t->layout().lines().empty() || t->shownText() != text) return;
    const TextLayout& l = t->layout();
    Vec2 p = l.CaretPosition(uint32_t(m_caret));
    // Positive `lines` move down, since y points up. With a line height of 20, one line down
    // shifts the point by -14 and one line up by +26, and IndexAt turns that into a byte index.
    p.y += l.lineHeight() * (0.3f - float(lines));
    SetCaretPosition(l.IndexAt(p));
}

void InputField::OnUpdateSelected(UiInput& input) {
    if (!m_focused) return;
    // Escape ends editing but keeps the text as edited, and the frame's other keys and typed text
    // are dropped.
    if (input.KeyPressed(UiKey::Escape)) {
        DeactivateInputField();
        return;
    }
    if (input.KeyPressed(UiKey::Return)) {
        if (lineType == InputLineType::MultiLine)
            Insert("\n");
        else {
            DeactivateInputField();
            return;
        }
    }
    // The keys act one after another, each on the caret and text the one before left behind.
    if (input.KeyPressed(UiKey::Backspace) && m_caret > 0) Erase(utf8::PrevBoundary(text, m_caret), m_caret);
    if (input.KeyPressed(UiKey::Delete) && m_caret < text.size())
        Erase(m_caret, utf8::NextBoundary(text, m_caret));
    if (input.KeyPressed(UiKey::Left)) SetCaretPosition(utf8::PrevBoundary(text, m_caret));
    if (input.KeyPressed(UiKey::Right)) SetCaretPosition(utf8::NextBoundary(text, m_caret));
    if (input.KeyPressed(UiKey::Home)) SetCaretPosition(0);
    if (input.KeyPressed(UiKey::End)) SetCaretPosition(text.size());
    if (lineType == InputLineType::MultiLine) {
        if (input.KeyPressed(UiKey::Up)) MoveVertically(-1);
        if (input.KeyPressed(UiKey::Down)) MoveVertically(1);
    }
    // Typed text comes last and so goes in where this frame's keys have put the caret.
    std::string_view typed = input.typedText();
    if (!typed.empty()) Insert(typed);
}

void InputField::RefreshView() {
    Text* t = textComponent.Get();
    if (t) {
        // Markup typed by the user must appear as written, not be interpreted.
        t->richText = false;
        t->wrap = lineType == InputLineType::MultiLine;
        t->SetClipToRect(true);
        if (t->text != text) t->text = text;
        bool on = m_focused;
        if (on && caretBlinkRate > 0) {
            float phase = (Time::realtimeSinceStartup() - m_blinkStart) * caretBlinkRate;
            // The caret shows during the first half of each cycle: at rate 2, 0.2 s gives phase
            // 0.4 and shows it, 0.3 s gives 0.6 and hides it.
            on = phase - std::floor(phase) < 0.5f;
        }
        t->SetCaret(on, uint32_t(m_caret), Color(0), lineType == InputLineType::SingleLine);
    }
    // The placeholder shows only while the text is empty, whether or not the field has focus.
    if (Graphic* p = placeholder.Get()) p->SetHidden(!text.empty());
}

} // namespace ih
