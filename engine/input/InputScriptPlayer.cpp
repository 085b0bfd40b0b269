/*
 * Posts script steps into Input as they fall due. PollInput scans the steps that have not fired,
 * asks Due about each, and passes the due ones to Fire, which finds pointer positions through
 * Place. The last position of each finger and of the mouse is remembered, so a later release can
 * do without a place.
 */
#include "engine/input/InputScriptPlayer.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"

namespace ih {

// The sizes are read from m_script, not from the moved-from parameter. This relies on m_script
// being declared before the other two members.
InputScriptPlayer::InputScriptPlayer(InputScript script)
    : m_script(std::move(script)), m_fired(m_script.steps().size(), false),
      m_remaining(m_script.steps().size()) {}

// Comparing with >= lets a step still fire if its exact frame or time was passed over. The 1e-9
// absorbs rounding in summed time: 1.4999999999 counts as 1.5.
bool InputScriptPlayer::Due(const InputScript::Step& s) const {
    if (s.frame >= 0) return Time::frameCount() >= s.frame;
    return Time::timeAsDouble() + 1e-9 >= s.time;
}

void InputScriptPlayer::PollInput() {
    const auto& steps = m_script.steps();
    for (size_t i = m_first; i < steps.size(); ++i) {
        if (m_fired[i] || !Due(steps[i])) continue;
        // Marked before firing, so a step whose target is not found is not tried again.
        m_fired[i] = true;
        m_remaining--;
        Fire(i, steps[i]);
    }
    // Only the fired prefix is dropped. If step 1 fires before step 0, m_first stays 0 until step
    // 0 fires, then jumps to 2.
    while (m_first < steps.size() && m_fired[m_first])
        m_first++;
}

bool InputScriptPlayer::Place(size_t index, const InputScript::Step& s, Vec2& out) {
    switch (s.where) {
    case InputScript::Where::Pixels:
        out = s.point;
        return true;
    case InputScript::Where::Fraction:
        // On a 1280 x 720 screen, [0.5, 0.25] becomes (640, 180).
        out = s.point * Vec2(float(Screen::width()), float(Screen::height()));
        return true;
    case InputScript::Where::Named:
        if (Input::ResolveNamedPoint(s.name, out)) return true;
        Debug::LogError("input script: event " + std::to_string(index) + ": no object \"" + s.name +
                        "\" on screen; event skipped");
        m_skipped++;
        return false;
    case InputScript::Where::None:
        out = s.finger >= 0 ? m_fingerAt[size_t(s.finger)] : m_mouseAt;
        return true;
    }
    return false;
}

void InputScriptPlayer::Fire(size_t index, const InputScript::Step& s) {
    using T = InputScript::Type;
    if (s.type == T::Text) {
        if (Input::WriteNamedText(s.name, s.text)) return;
        Debug::LogError("input script: event " + std::to_string(index) + ": no text field \"" + s.name +
                        "\" on screen; event skipped");
        m_skipped++;
        return;
    }
    // A KeyPress step passes both tests, posting the press and then the release in the same call.
    if (s.type == T::KeyDown || s.type == T::KeyPress) Input::PostKey(s.key, true);
    if (s.type == T::KeyUp || s.type == T::KeyPress) Input::PostKey(s.key, false);
    if (s.type == T::KeyDown || s.type == T::KeyUp || s.type == T::KeyPress) return;

    Vec2 p;
    if (!Place(index, s, p)) {
        // A finger must not stay down because its release named a widget that has gone.
        if (s.type != T::Up) return;
        p = s.finger >= 0 ? m_fingerAt[size_t(s.finger)] : m_mouseAt;
    }
    bool down = s.type == T::Down || s.type == T::Click;
    bool up = s.type == T::Up || s.type == T::Click;
    if (s.finger >= 0) {
        int source = kFingerSourceBase + s.finger;
        m_fingerAt[size_t(s.finger)] = p;
        if (down) Input::PostPointerDown(source, p);
        if (s.type == T::Move) Input::PostPointerMove(source, p);
        if (up) Input::PostPointerUp(source, p);
    } else {
        m_mouseAt = p;
        // Button events carry no position, so the move has to be posted first for the press to
        // land at p.
        Input::PostMouseMove(p);
        if (down) Input::PostMouseButton(s.button, true);
        if (up) Input::PostMouseButton(s.button, false);
    }
}

} // namespace ih
