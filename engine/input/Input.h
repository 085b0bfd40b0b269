#pragma once
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/MathUtil.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace ih {

/// The frame's input: touches, mouse, keys and typed text. Values change only at the start of a
/// frame (the input phase of the loop), so every reader in a frame sees the same state.
///
/// Events come from input sources (the platform's event pump, scripted input) through the Post*
/// functions and are applied by Update(). A press and its release posted within one frame are
/// spread over two frames, so nothing is ever pressed and released unseen.
///
/// On desktop the left mouse button also acts as one touch; UI and game code that handle pointers
/// should read touches, which then cover both.
class Input {
public:
    /// Most touches held at once; further fingers are ignored until one lifts.
    static constexpr int kMaxTouches = 16;
    /// Pointer source id reserved for the mouse-as-touch.
    static constexpr int kMouseSource = -1;

    // Reading.
    static int touchCount();
    /// index 0 .. touchCount()-1, in the order the touches landed.
    static const Touch& GetTouch(int index);
    static std::span<const Touch> touches();
    /// Screen pixels, origin bottom-left, y up; z is always 0.
    static Vec3 mousePosition();
    /// Wheel movement this frame (y > 0: away from the user).
    static Vec2 mouseScrollDelta();
    /// button: 0 left, 1 right, 2 middle. Held now.
    static bool GetMouseButton(int button);
    /// Pressed in this frame.
    static bool GetMouseButtonDown(int button);
    /// Released in this frame.
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    /// Any key or mouse button held.
    static bool anyKey();
    /// UTF-8 text typed in this frame (while text input is active).
    static const std::string& inputString();

    /// Whether the left mouse button drives a touch (default true).
    static bool mouseActsAsTouch();
    static void SetMouseActsAsTouch(bool on);
    /// Asks the platform for typed text (desktop: SDL text input; phones: the on-screen keyboard).
    static void SetTextInputActive(bool on);
    static bool textInputActive();

    /// Finds the centre of a named object on the screen (pixels, bottom-left origin), true when
    /// found. The UI registers one so that scripts can click widgets by name.
    using NamedPointResolver = std::function<bool(std::string_view name, Vec2& screenPoint)>;
    static void SetNamedPointResolver(NamedPointResolver fn);
    static bool ResolveNamedPoint(std::string_view name, Vec2& screenPoint);
    /// Puts `text` into the named text field as if typed there (replacing what it held), true
    /// when found. The UI registers one so that scripts can fill in forms.
    using NamedTextWriter = std::function<bool(std::string_view name, std::string_view text)>;
    static void SetNamedTextWriter(NamedTextWriter fn);
    static bool WriteNamedText(std::string_view name, std::string_view text);

    // Sources. `source` tells fingers apart (any number except kMouseSource); positions are
    // screen pixels, origin bottom-left.
    static void PostPointerDown(int source, const Vec2& position);
    static void PostPointerMove(int source, const Vec2& position);
    static void PostPointerUp(int source, const Vec2& position);
    /// The platform took the finger away; reported as Canceled.
    static void PostPointerCancel(int source);
    static void PostMouseMove(const Vec2& position);
    static void PostMouseButton(int button, bool down);
    static void PostScroll(const Vec2& delta);
    /// Key repeats are not presses: post only changes.
    static void PostKey(KeyCode key, bool down);
    static void PostText(std::string_view utf8);
    /// Every held touch is reported Canceled once, buttons and keys are released (after the app
    /// was paused, when nothing held before can be trusted).
    static void PostCancelAll();

    /// Input phase of the frame: retires last frame's ended touches, then applies queued events.
    static void Update();
    /// Forgets all state and queued events (tests, shutdown); the named-point resolver and text
    /// writer stay.
    static void Reset();
};

} // namespace ih
