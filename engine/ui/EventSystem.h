#pragma once
#include "engine/core/Object.h"
#include "engine/ui/UiInput.h"

#include <array>
#include <string_view>
#include <vector>

namespace ih {

class Component;
class Graphic;
class Selectable;

/// Routes pointers to widgets. A press goes to the topmost graphic under it that is a raycast
/// target (screen canvases over world canvases, later siblings over earlier ones), and from there
/// to the nearest pointer handler on that object or above it; that handler then gets the drags and
/// the release of the same pointer, and a click if the release is over it. A press that lands on
/// any raycast target belongs to the UI for the pointer's whole life: the game's own touch
/// handling asks IsPointerOverUI and leaves such pointers alone.
class EventSystem {
public:
    static constexpr int kMaxPointers = 16;

    /// Handles one frame of pointers and keyboard input (the UI system calls this once per frame,
    /// after the input module has polled).
    static void Process(UiInput& input);
    /// Whether the pointer with this id (a touch's finger id) landed on the UI. Stays true until
    /// the frame after the pointer is lifted; false for unknown ids.
    static bool IsPointerOverUI(int pointerId);
    /// Whether a raycast target lies under this screen point now.
    static bool IsPointOverUI(const Vec2& screen);
    /// The topmost raycast target under a screen point (null when none), and its pointer handler
    /// (null when the graphic only blocks).
    static Graphic* Raycast(const Vec2& screen, Component** handler = nullptr);

    /// The widget that receives keyboard input (a focused input field), or null.
    static Selectable* currentSelected();
    /// Moves the selection, telling the old and the new selectable.
    static void SetSelected(Selectable* s);
    /// The input of the current frame's processing (null outside it and before the first frame).
    static UiInput* input();

    /// Centre on the screen of the UI object with this name (the first active one, or a path
    /// "Canvas/Panel/Button"), laid out now; false when there is none or it is not on a visible
    /// canvas. Scripts click named objects through this.
    static bool ResolveNamedPoint(std::string_view name, Vec2& out);

    /// Forgets every pointer and the selection (scene changes, tests).
    static void Reset();

private:
    struct Slot {
        int id = -1;
        bool ended = false;
        bool overUI = false;
        Handle<Component> press;
        Vec2 pressPosition{0}, lastPosition{0};
    };
    struct State;
    static State& state();
    static Slot* Find(int id);
    static Slot* Claim(int id);
    static void Release(Slot& s, const Vec2& position, bool click);
};

} // namespace ih
