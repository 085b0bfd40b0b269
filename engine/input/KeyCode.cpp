/*
 * Converts between key codes and their names through one table indexed by the enum value. Name
 * indexes it directly, while FromName searches it, so the table order must match the enumeration
 * exactly.
 */
#include "engine/input/KeyCode.h"

namespace ih::keycode {

namespace {
// In enumeration order; the static_assert below keeps the two in step.
constexpr const char* kNames[] = {
    "None",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "Delete",
    "Insert",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "LeftArrow",
    "RightArrow",
    "UpArrow",
    "DownArrow",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "Minus",
    "Equals",
    "Comma",
    "Period",
    "Slash",
    "Semicolon",
    "Quote",
    "LeftBracket",
    "RightBracket",
    "Backslash",
    "BackQuote",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadEnter",
    "KeypadPlus",
    "KeypadMinus",
    "Back",
};
// This compares only the number of entries. Two swapped names would still compile, so a new key
// must go at the same position in both lists.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(KeyCode::Count));
} // namespace

// Count itself and anything above it give "None", so the table is not read past its end.
const char* Name(KeyCode k) {
    size_t i = size_t(k);
    return i < size_t(KeyCode::Count) ? kNames[i] : "None";
}

// A linear, case-sensitive search. "None" is found like other names and returns true; on failure
// out is left unchanged.
bool FromName(std::string_view name, KeyCode& out) {
    for (size_t i = 0; i < size_t(KeyCode::Count); ++i)
        if (name == kNames[i]) {
            out = KeyCode(i);
            return true;
        }
    return false;
}

} // namespace ih::keycode
