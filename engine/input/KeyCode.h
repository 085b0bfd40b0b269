#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace ih {

/// Keyboard keys, independent of the platform layer. Letters and digits by name ("A", "Alpha1"),
/// the rest by their key caps. Scripts name keys the same way.
enum class KeyCode : uint16_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Delete,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Minus,
    Equals,
    Comma,
    Period,
    Slash,
    Semicolon,
    Quote,
    LeftBracket,
    RightBracket,
    Backslash,
    BackQuote,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    /// Android's back button arrives as this key.
    Back,
    Count
};

namespace keycode {
/// The name of a key ("Space"), "None" for out-of-range values.
const char* Name(KeyCode k);
/// The key with this name (case-sensitive); false when there is none.
bool FromName(std::string_view name, KeyCode& out);
} // namespace keycode

template <> struct EnumNames<KeyCode> {
    static constexpr bool defined = true;
    static const char* ToName(KeyCode k) { return keycode::Name(k); }
    static bool FromName(std::string_view n, KeyCode& k) { return keycode::FromName(n, k); }
};

} // namespace ih
