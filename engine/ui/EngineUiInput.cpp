/*
 * Turns the engine's polled touches and keys into the pointers and editing keys that widgets read.
 * ReadPointers drives the frame: it rewrites the pointer list, then refreshes the key state, so
 * KeyPressed answers from what the last such call found. Typed text and the text input switch go
 * straight to the input module.
 */
#include "engine/ui/EngineUiInput.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ih {

namespace {
PointerPhase ToPhase(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return PointerPhase::Began;
    case TouchPhase::Moved:
        return PointerPhase::Moved;
    case TouchPhase::Stationary:
        return PointerPhase::Stationary;
    case TouchPhase::Ended:
        return PointerPhase::Ended;
    case TouchPhase::Canceled:
        return PointerPhase::Canceled;
    }
    // A value outside the enum counts as a cancel, which ends a press without a click.
    return PointerPhase::Canceled;
}

bool Held(UiKey k, bool down) {
    // With `down` this tests for a press in this frame, without it for a key being held.
    auto test = [down](KeyCode c) { return down ? Input::GetKeyDown(c) : Input::GetKey(c); };
    switch (k) {
    case UiKey::Backspace:
        return test(KeyCode::Backspace);
    case UiKey::Delete:
        return test(KeyCode::Delete);
    case UiKey::Left:
        return test(KeyCode::LeftArrow);
    case UiKey::Right:
        return test(KeyCode::RightArrow);
    case UiKey::Up:
        return test(KeyCode::UpArrow);
    case UiKey::Down:
        return test(KeyCode::DownArrow);
    case UiKey::Home:
        return test(KeyCode::Home);
    case UiKey::End:
        return test(KeyCode::End);
    case UiKey::Return:
        return test(KeyCode::Return) || test(KeyCode::KeypadEnter);
    case UiKey::Escape:
        return test(KeyCode::Escape) || test(KeyCode::Back);
    case UiKey::Count:
        break;
    }
    return false;
}
} // namespace

void EngineUiInput::ReadPointers(std::vector<UiPointer>& out) {
    out.clear();
    for (const Touch& t : Input::touches())
        out.push_back(UiPointer{t.fingerId, t.position, ToPhase(t.phase)});
    UpdateKeys(); // once per frame, with the pointers
}

void EngineUiInput::UpdateKeys() {
    float now = Time::realtimeSinceStartup();
    for (size_t i = 0; i < m_pressed.size(); ++i) {
        UiKey k = UiKey(i);
        m_pressed[i] = false;
        // A press at 10.00 s reports at once, again from 10.45 s, then at least 0.04 s apart. The
        // next time counts from `now`, so a slow frame gives one repeat and no burst after it.
        if (Held(k, true)) {
            m_pressed[i] = true;
            m_nextRepeat[i] = now + kRepeatDelay;
        } else if (Held(k, false) && now >= m_nextRepeat[i]) {
            // Return and Escape end editing; repeating them would act on the next field.
            m_pressed[i] = k != UiKey::Return && k != UiKey::Escape;
            m_nextRepeat[i] = now + kRepeatInterval;
        }
    }
}

std::string_view EngineUiInput::typedText() {
    return Input::inputString();
}

bool EngineUiInput::KeyPressed(UiKey key) {
    // `UiKey::Count` and values beyond it read as not pressed instead of indexing past the array.
    return size_t(key) < m_pressed.size() && m_pressed[size_t(key)];
}

void EngineUiInput::SetTextInputActive(bool on) {
    Input::SetTextInputActive(on);
}

} // namespace ih
