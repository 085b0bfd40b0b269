/*
 * Follows pointers from press to release in a fixed table of slots and sends their events to the
 * handler found at the press. Process works in a set order: free the slots that ended last frame,
 * read the pointers, let go of vanished ones, handle each phase, then pass the input to the
 * selected widget. The handler is kept in the slot, so drags and the release reach it wherever the
 * pointer has moved. The functions share one static state, so there is a single selection and a
 * single pointer table.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace ih {

struct EventSystem::State {
    // Room for every touch Input can hold: the first frame with more fingers than before must
    // not allocate in play.
    State() { pointers.reserve(kMaxPointers); }
    std::array<Slot, kMaxPointers> slots;
    std::vector<UiPointer> pointers;
    Handle<Selectable> selected;
    UiInput* input = nullptr;
};

EventSystem::State& EventSystem::state() {
    // Room for every pointer a screen reports, so a third finger in play does not grow the list.
    static State s = [] {
        State fresh;
        fresh.pointers.reserve(kMaxPointers);
        return fresh;
    }();
    return s;
}

namespace {

PointerHandler* HandlerOf(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

// The nearest component on `go` or above it that takes pointer events.
Component* FindHandler(GameObject* go) {
    // The search starts at `go` itself and takes the first enabled handler in component order. A
    // disabled one is passed over, so a parent may get the event instead.
    for (Transform* t = go->transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (c->enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}
} // namespace

EventSystem::Slot* EventSystem::Find(int id) {
    for (Slot& s : state().slots)
        if (s.id == id) return &s;
    return nullptr;
}

EventSystem::Slot* EventSystem::Claim(int id) {
    // An id that already has a slot keeps it, so a repeated Began can't occupy two.
    if (Slot* s = Find(id)) return s;
    for (Slot& s : state().slots)
        if (s.id < 0) {
            s = Slot{};
            s.id = id;
            return &s;
        }
    return nullptr; // more pointers than any screen reports: the extra ones are ignored
}

Graphic* EventSystem::Raycast(const Vec2& screen, Component** handler) {
    UiSystem& ui = UiSystem::Get();
    // The item rectangles come from the layout, so it must be current before they are read.
    ui.EnsureLayout();
    const auto& items = ui.items();
    // Later items lie on top, so the walk runs backwards and the first match wins. The test comes
    // before the decrement because `i` is unsigned and can't go below zero.
    for (size_t i = items.size(); i-- > 0;) {
        const UiSystem::Item& it = items[i];
        Graphic* g = it.graphic;
        if (!g->raycastTarget || g->hidden() || !g->isActiveAndEnabled() || !it.canvas->visible()) continue;
        if (!it.canvas->CanvasToScreen(it.rect).Contains(screen)) continue;
        // This may be null although a graphic was hit; such a graphic still blocks the scene
        // behind it.
        if (handler) *handler = FindHandler(g->gameObject());
        return g;
    }
    if (handler) *handler = nullptr;
    return nullptr;
}

bool EventSystem::IsPointOverUI(const Vec2& screen) {
    return Raycast(screen) != nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    Slot* s = Find(pointerId);
    return s && s->overUI;
}

Selectable* EventSystem::currentSelected() {
    return state().selected.Get();
}

UiInput* EventSystem::input() {
    return state().input;
}

void EventSystem::SetSelected(Selectable* s) {
    Selectable* old = state().selected.Get();
    if (old == s) return;
    // The new selection is stored before the callbacks run, so code called from them already sees
    // it as current.
    state().selected = s;
    if (old) old->OnDeselect();
    if (s) s->OnSelect();
}

void EventSystem::Release(Slot& s, const Vec2& position, bool click) {
    Component* press = s.press.Get();
    if (PointerHandler* h = HandlerOf(press)) {
        Component* over = nullptr;
        Raycast(position, &over);
        PointerEventData e{s.id, position, s.pressPosition, position - s.lastPosition, over == press};
        h->OnPointerUp(e);
        UiSystem::Get().InvalidateLayout();
        // The handle is read again because OnPointerUp may have destroyed the component, which
        // would leave `h` dangling.
        if (click && over == press && s.press.Get()) h->OnPointerClick(e);
        UiSystem::Get().InvalidateLayout();
    }
    s.press = nullptr;
    // The slot is only marked here and stays until the next Process, so IsPointerOverUI still
    // answers for a pointer lifted in this frame.
    s.ended = true;
    s.lastPosition = position;
}

void EventSystem::Process(UiInput& input) {
    State& st = state();
    // Set before any callback, since an input field reaches the text input switch through input()
    // when it is selected.
    st.input = &input;
    for (Slot& s : st.slots)
        if (s.ended) s = Slot{};
    input.ReadPointers(st.pointers);

    // Pointers that vanished without a release (input cleared on pause) are let go without a click.
    for (Slot& s : st.slots) {
        if (s.id < 0) continue;
        bool present = false;
        for (const UiPointer& p : st.pointers)
            present |= p.id == s.id;
        if (!present) {
            Release(s, s.lastPosition, false);
            s = Slot{};
        }
    }

    for (const UiPointer& p : st.pointers) {
        Slot* s = p.phase == PointerPhase::Began ? Claim(p.id) : Find(p.id);
        if (!s) {
            // A pointer first seen after its press (held since before the UI started): track it
            // for its release, but it belongs to the scene.
            if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled) continue;
            // The fresh slot has no handler and `overUI` is false, so this pointer's drags and
            // release reach no widget.
            if (!(s = Claim(p.id))) continue;
            s->lastPosition = s->pressPosition = p.position;
        }
        switch (p.phase) {
        case PointerPhase::Began: {
            if (s->press) Release(*s, s->lastPosition, false); // a repeated Began: end the old press
            Component* handler = nullptr;
            Graphic* hit = Raycast(p.position, &handler);
            // An id can end and begin again within one frame; without this the next Process would
            // wipe the slot of the new press.
            s->ended = false;
            s->overUI = hit != nullptr;
            s->press = handler;
            s->pressPosition = s->lastPosition = p.position;
            auto* sel = dynamic_cast<Selectable*>(handler);
            // A press on anything but an interactable selectable clears the selection, which is
            // how a focused field loses focus when the user presses elsewhere.
            SetSelected(sel && sel->IsInteractable() ? sel : nullptr);
            if (PointerHandler* h = HandlerOf(handler)) {
                h->OnPointerDown(PointerEventData{p.id, p.position, p.position, Vec2(0), true});
                // A handler may move, add or remove widgets, so the layout is marked stale and the
                // next Raycast works with fresh rectangles.
                UiSystem::Get().InvalidateLayout();
            }
            break;
        }
        case PointerPhase::Moved:
        case PointerPhase::Stationary: {
            Component* press = s->press.Get();
            if (PointerHandler* h = HandlerOf(press)) {
                Component* over = nullptr;
                Raycast(p.position, &over);
                // Stationary pointers send drags too. The delta needs the old `lastPosition`,
                // updated only afterwards: from x 100 to x 104 it is 4.
                h->OnDrag(PointerEventData{p.id, p.position, s->pressPosition, p.position - s->lastPosition,
                                           over == press});
                UiSystem::Get().InvalidateLayout();
            }
            s->lastPosition = p.position;
            break;
        }
        case PointerPhase::Ended:
            Release(*s, p.position, true);
            break;
        case PointerPhase::Canceled:
            Release(*s, p.position, false);
            break;
        }
    }

    // Runs after the pointers, so a press in this frame decides which widget gets this frame's
    // keys.
    if (Selectable* sel = st.selected.Get()) {
        if (!sel->IsInteractable())
            SetSelected(nullptr);
        else
            sel->OnUpdateSelected(input);
    }
}

bool EventSystem::ResolveNamedPoint(std::string_view name, Vec2& out) {
    GameObject* go = GameObject::Find(name);
    if (!go) return false;
    RectTransform* rt = go->GetComponent<RectTransform>();
    if (!rt) return false;
    UiSystem::Get().Layout();
    Canvas* c = rt->canvas();
    // A stamp other than the current one means the layout just run did not reach this object, so
    // its rectangle would be out of date.
    if (!c || !c->visible() || rt->layoutFrame() != UiSystem::Get().layoutStamp()) return false;
    UiRect r = rt->screenRect();
    out = Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    return true;
}

void EventSystem::Reset() {
    State& st = state();
    for (Slot& s : st.slots)
        s = Slot{};
    // The selection goes before `input` is cleared, because a focused field's OnDeselect still
    // needs it to switch text input off.
    SetSelected(nullptr);
    st.input = nullptr;
}

} // namespace ih
