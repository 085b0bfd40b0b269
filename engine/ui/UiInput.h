#pragma once
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ih {

/// Where a pointer (a finger, or the held left mouse button) is in its life.
enum class PointerPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

/// One pointer in one frame.
struct UiPointer {
    /// Unique among the current pointers (the touch's finger id).
    int id = 0;
    /// Screen pixels from the bottom-left corner, y up.
    Vec2 position{0};
    PointerPhase phase = PointerPhase::Began;
};

/// Keys a focused text field reacts to.
enum class UiKey : uint8_t { Backspace, Delete, Left, Right, Up, Down, Home, End, Return, Escape, Count };

/// What the UI reads from the player each frame. The engine's input module is the usual source;
/// tests feed their own.
class UiInput {
public:
    virtual ~UiInput() = default;
    /// Fills `out` with this frame's pointers (out is cleared first).
    virtual void ReadPointers(std::vector<UiPointer>& out) = 0;
    /// UTF-8 text typed this frame.
    virtual std::string_view typedText() = 0;
    /// The key went down this frame (or repeats while held).
    virtual bool KeyPressed(UiKey key) = 0;
    /// Text entry starts or stops (shows or hides an on-screen keyboard where there is one).
    virtual void SetTextInputActive(bool on) {}
};

} // namespace ih
