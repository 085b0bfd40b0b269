#pragma once
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <string_view>

namespace ih {

/// Keyboard keys, independent of the platform layer. Letters and digits by name ("A", "Alpha1"),
/// the rest by their key caps. Scripts name keys the same way.
// Back is the key Android's back button arrives as.
// clang-format off
#define IH_KEY_CODES(KEY)                                                                                    \
    KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M)     \
    KEY(N) KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Alpha0)   \
    KEY(Alpha1) KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8)          \
    KEY(Alpha9) KEY(Space) KEY(Return) KEY(Escape) KEY(Backspace) KEY(Tab) KEY(Delete) KEY(Insert)           \
    KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) KEY(LeftArrow) KEY(RightArrow) KEY(UpArrow)                 \
    KEY(DownArrow) KEY(LeftShift) KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt)            \
    KEY(RightAlt) KEY(F1) KEY(F2) KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10)           \
    KEY(F11) KEY(F12) KEY(Minus) KEY(Equals) KEY(Comma) KEY(Period) KEY(Slash) KEY(Semicolon) KEY(Quote)     \
    KEY(LeftBracket) KEY(RightBracket) KEY(Backslash) KEY(BackQuote) KEY(Keypad0) KEY(Keypad1)               \
    KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8)               \
    KEY(Keypad9) KEY(KeypadEnter) KEY(KeypadPlus) KEY(KeypadMinus) KEY(Back)
// clang-format on
enum class KeyCode : uint16_t { IH_KEY_CODES(IH_ENUM_MEMBER) Count };

IH_ENUM_NAMES(KeyCode, IH_KEY_CODES)

namespace keycode {
/// The name of a key ("Space"), "None" for out-of-range values.
inline const char* Name(KeyCode k) {
    return EnumNames<KeyCode>::ToName(k);
}
/// The key with this name (case-sensitive); false when there is none.
inline bool FromName(std::string_view name, KeyCode& out) {
    return EnumNames<KeyCode>::FromName(name, out);
}
} // namespace keycode

} // namespace ih
