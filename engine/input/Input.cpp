/*
 * Queues events as they are posted and turns them, once per Update, into the state the getters
 * return. Update first retires finished touches and last frame's one-frame flags, then offers each
 * event to State::Apply. A false result means the event would hide something not yet reported, so
 * it returns to the queue and blocks its lane for the rest of that frame. All of this lives in the
 * single State behind S(), which takes no locks, so calls must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <array>
#include <vector>

namespace ih {

namespace {

constexpr int kButtons = 3;
constexpr size_t kKeys = size_t(KeyCode::Count);

enum class Kind : uint8_t {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    MouseMove,
    MouseButton,
    Scroll,
    Key,
    CancelAll
};

struct Event {
    Kind kind;
    bool down = false;
    int id = 0; // pointer source, mouse button or key code
    Vec2 pos{0};
};

// Events that must keep their order share a lane: one per pointer source, one for the whole mouse,
// one per key. A lane that is held back in a frame keeps the rest of its events for the next one.
struct Lane {
    uint8_t group; // 0 pointer, 1 mouse, 2 key, 3 everything
    int id;
    bool operator==(const Lane&) const = default;
};

Lane LaneOf(const Event& e) {
    switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
    case Kind::PointerCancel:
        return {0, e.id};
    case Kind::MouseMove:
    case Kind::MouseButton:
    case Kind::Scroll:
        return {1, 0};
    case Kind::Key:
        return {2, e.id};
    case Kind::CancelAll:
        return {3, 0};
    }
    return {3, 0};
}

// The first `count` entries of touches, sources and beganNow are in use and describe the same
// touch at the same index, so they must be moved together.
struct State {
    std::array<Touch, Input::kMaxTouches> touches{};
    std::array<int, Input::kMaxTouches> sources{};
    std::array<bool, Input::kMaxTouches> beganNow{};
    int count = 0;

    Vec2 mouse{0}, scroll{0};
    std::array<bool, kButtons> held{}, downNow{}, upNow{};
    std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
    std::string text, pendingText;
    bool mouseTouch = true, textInput = false;

    std::vector<Event> queue, work;
    std::vector<Lane> blocked;
    Input::NamedPointResolver resolver;
    Input::NamedTextWriter textWriter;

    State() {
        queue.reserve(256);
        work.reserve(256);
        blocked.reserve(32);
        text.reserve(64);
        pendingText.reserve(64);
    }

    int Find(int source) const {
        for (int i = 0; i < count; ++i)
            if (sources[size_t(i)] == source) return i;
        return -1;
    }
    // Ids are reused: with 0, 1 and 2 held and 1 retired, the next touch gets 1. An ended touch
    // keeps its id until Retire. The search ends because at most `count` ids are taken.
    int LowestFreeFinger() const {
        for (int id = 0;; ++id) {
            bool used = false;
            for (int i = 0; i < count; ++i)
                used |= touches[size_t(i)].fingerId == id;
            if (!used) return id;
        }
    }
    static bool Over(const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }

    // Each Apply returns false when the event must wait for the next frame.
    bool PointerDown(int source, Vec2 p) {
        int i = Find(source);
        if (i >= 0) {
            if (Over(touches[size_t(i)])) return false; // the old touch is reported first
            // A second press from a source still down adds no touch and only moves the existing
            // one.
            return PointerMove(source, p);
        }
        // Returning true drops the press for good. The later moves and release of that finger find
        // no entry and are dropped as well.
        if (count == Input::kMaxTouches) return true;
        Touch& t = touches[size_t(count)];
        t = Touch{};
        t.fingerId = LowestFreeFinger();
        t.position = t.startPosition = p;
        t.phase = TouchPhase::Began;
        sources[size_t(count)] = source;
        beganNow[size_t(count)] = true;
        count++;
        return true;
    }
    bool PointerMove(int source, Vec2 p) {
        int i = Find(source);
        if (i < 0) return true;
        Touch& t = touches[size_t(i)];
        if (Over(t)) return false;
        // A touch keeps Began, with no delta, for the whole frame it landed in; moves in that
        // frame only shift its position.
        if (t.phase != TouchPhase::Began) {
            // Moves within a frame add up: x going 10, 13, 18 gives a delta of 8. Coming back to
            // the starting point gives zero, reported as Stationary.
            t.deltaPosition += p - t.position;
            t.phase = t.deltaPosition == Vec2(0) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        t.position = p;
        return true;
    }
    bool PointerEnd(int source, Vec2 p, bool keepPosition, TouchPhase phase) {
        int i = Find(source);
        if (i < 0) return true;
        Touch& t = touches[size_t(i)];
        if (Over(t)) return true;
        // The end waits a frame so that readers see the touch as Began first.
        if (beganNow[size_t(i)]) return false;
        // A cancel is posted with a zero position, so the last known one is kept.
        if (!keepPosition) {
            t.deltaPosition += p - t.position;
            t.position = p;
        }
        t.phase = phase;
        return true;
    }
    // Down, up, down posted together take three frames: each change finds the opposite one-frame
    // flag set and waits until Retire clears it. Changes that match the current state are dropped.
    bool MouseButton(int b, bool down) {
        if (b < 0 || b >= kButtons) return true;
        size_t k = size_t(b);
        if (down) {
            if (held[k]) return true;
            if (upNow[k]) return false;
            // The touch is tried before the button flags are set, so when it has to wait, the
            // button waits with it and the two stay in step.
            if (b == 0 && mouseTouch && !PointerDown(Input::kMouseSource, mouse)) return false;
            held[k] = downNow[k] = true;
        } else {
            if (!held[k]) return true;
            if (downNow[k]) return false;
            if (b == 0 && mouseTouch && !PointerEnd(Input::kMouseSource, mouse, false, TouchPhase::Ended))
                return false;
            held[k] = false;
            upNow[k] = true;
        }
        return true;
    }
    bool Key(int code, bool down) {
        // Tested as a signed value first, since a negative code would turn into a huge index.
        if (code <= 0 || size_t(code) >= kKeys) return true;
        size_t k = size_t(code);
        if (down) {
            if (keyHeld[k]) return true;
            if (keyUp[k]) return false;
            keyHeld[k] = keyDown[k] = true;
        } else {
            if (!keyHeld[k]) return true;
            if (keyDown[k]) return false;
            keyHeld[k] = false;
            keyUp[k] = true;
        }
        return true;
    }
    // Does not wait as single releases do: a button pressed earlier in the same Update ends with
    // both its down and up flags set and is no longer held. Touches already over keep their phase.
    void CancelAll() {
        for (int i = 0; i < count; ++i)
            if (!Over(touches[size_t(i)])) touches[size_t(i)].phase = TouchPhase::Canceled;
        for (size_t b = 0; b < held.size(); ++b)
            if (held[b]) {
                held[b] = false;
                upNow[b] = true;
            }
        for (size_t k = 0; k < kKeys; ++k)
            if (keyHeld[k]) {
                keyHeld[k] = false;
                keyUp[k] = true;
            }
    }
    bool Apply(const Event& e) {
        switch (e.kind) {
        case Kind::PointerDown:
            return PointerDown(e.id, e.pos);
        case Kind::PointerMove:
            return PointerMove(e.id, e.pos);
        case Kind::PointerUp:
            return PointerEnd(e.id, e.pos, false, TouchPhase::Ended);
        case Kind::PointerCancel:
            return PointerEnd(e.id, e.pos, true, TouchPhase::Canceled);
        case Kind::MouseMove:
            // Button events carry no position, so a press lands where the moves queued before it
            // left the mouse.
            mouse = e.pos;
            if (mouseTouch && held[0]) return PointerMove(Input::kMouseSource, e.pos);
            return true;
        case Kind::MouseButton:
            return MouseButton(e.id, e.down);
        case Kind::Scroll:
            scroll += e.pos;
            return true;
        case Kind::Key:
            return Key(e.id, e.down);
        case Kind::CancelAll:
            CancelAll();
            return true;
        }
        return true;
    }

    // Drops touches reported as over and packs the rest towards the front, keeping landing order.
    // Writing in place works because n never passes i. Survivors start the frame Stationary, and a
    // later move turns them to Moved.
    void Retire() {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            Touch t = touches[size_t(i)];
            if (Over(t)) continue;
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vec2(0);
            touches[size_t(n)] = t;
            sources[size_t(n)] = sources[size_t(i)];
            beganNow[size_t(n)] = false;
            n++;
        }
        count = n;
        downNow.fill(false);
        upNow.fill(false);
        keyDown.fill(false);
        keyUp.fill(false);
        scroll = Vec2(0);
    }

    void Post(const Event& e) { queue.push_back(e); }
};

State& S() {
    // Never destroyed: components torn down at exit may still reach it.
    static auto* s = new State();
    return *s;
}

// A waiting CancelAll blocks every lane, so nothing posted after it can be applied before it.
bool Blocked(const std::vector<Lane>& b, const Lane& l) {
    for (const Lane& x : b)
        if (x == l || x.group == 3) return true;
    return false;
}

} // namespace

int Input::touchCount() {
    return S().count;
}
const Touch& Input::GetTouch(int index) {
    State& s = S();
    // Static, so the reference handed out for a bad index stays valid.
    static const Touch none{};
    return index >= 0 && index < s.count ? s.touches[size_t(index)] : none;
}
// A view of the live array, whose contents the next Update rewrites; copy what must last longer.
std::span<const Touch> Input::touches() {
    return {S().touches.data(), size_t(S().count)};
}
Vec3 Input::mousePosition() {
    return Vec3(S().mouse, 0);
}
Vec2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().held[size_t(b)];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().downNow[size_t(b)];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().upNow[size_t(b)];
}
bool Input::GetKey(KeyCode k) {
    return size_t(k) < kKeys && S().keyHeld[size_t(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return size_t(k) < kKeys && S().keyDown[size_t(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return size_t(k) < kKeys && S().keyUp[size_t(k)];
}
bool Input::anyKey() {
    State& s = S();
    for (bool h : s.held)
        if (h) return true;
    for (bool h : s.keyHeld)
        if (h) return true;
    return false;
}
const std::string& Input::inputString() {
    return S().text;
}
bool Input::mouseActsAsTouch() {
    return S().mouseTouch;
}
void Input::SetMouseActsAsTouch(bool on) {
    S().mouseTouch = on;
}
void Input::SetTextInputActive(bool on) {
    S().textInput = on;
}
bool Input::textInputActive() {
    return S().textInput;
}

void Input::SetNamedPointResolver(NamedPointResolver fn) {
    S().resolver = std::move(fn);
}
bool Input::ResolveNamedPoint(std::string_view name, Vec2& p) {
    // An empty std::function tests false, so with no resolver registered the name simply counts as
    // not found.
    return S().resolver && S().resolver(name, p);
}
void Input::SetNamedTextWriter(NamedTextWriter fn) {
    S().textWriter = std::move(fn);
}
bool Input::WriteNamedText(std::string_view name, std::string_view text) {
    return S().textWriter && S().textWriter(name, text);
}

void Input::PostPointerDown(int source, const Vec2& p) {
    S().Post({Kind::PointerDown, true, source, p});
}
void Input::PostPointerMove(int source, const Vec2& p) {
    S().Post({Kind::PointerMove, false, source, p});
}
void Input::PostPointerUp(int source, const Vec2& p) {
    S().Post({Kind::PointerUp, false, source, p});
}
void Input::PostPointerCancel(int source) {
    S().Post({Kind::PointerCancel, false, source, Vec2(0)});
}
void Input::PostMouseMove(const Vec2& p) {
    S().Post({Kind::MouseMove, false, 0, p});
}
void Input::PostMouseButton(int button, bool down) {
    S().Post({Kind::MouseButton, down, button, Vec2(0)});
}
void Input::PostScroll(const Vec2& d) {
    S().Post({Kind::Scroll, false, 0, d});
}
void Input::PostKey(KeyCode key, bool down) {
    S().Post({Kind::Key, down, int(key), Vec2(0)});
}
void Input::PostText(std::string_view utf8) {
    // Text bypasses the event queue, so it shows up in the next Update even if key events posted
    // with it are held back.
    S().pendingText.append(utf8);
}
void Input::PostCancelAll() {
    S().Post({Kind::CancelAll, false, 0, Vec2(0)});
}

void Input::Update() {
    State& s = S();
    // Has to run before any event is applied, as the flags it clears are what made the held-back
    // events wait.
    s.Retire();
    // Swapping and clearing hands over the text gathered since the last Update while both strings
    // keep their storage.
    s.text.swap(s.pendingText);
    s.pendingText.clear();
    // The walk needs its own list, because held-back events are pushed onto the queue during the
    // loop.
    s.work.swap(s.queue);
    s.queue.clear();
    s.blocked.clear();
    for (const Event& e : s.work) {
        Lane lane = LaneOf(e);
        // Cancelling everything waits for every lane, and every lane waits behind it.
        if (Blocked(s.blocked, lane) || (lane.group == 3 && !s.blocked.empty()) || !s.Apply(e)) {
            // Later events of this lane now fail the Blocked test without reaching Apply. They are
            // queued again in their old order, ahead of what is posted next.
            s.blocked.push_back(lane);
            s.queue.push_back(e);
        }
    }
    s.work.clear();
}

void Input::Reset() {
    State& s = S();
    // A new State brings back the defaults, such as the mouse acting as a touch. The callbacks are
    // moved across before the assignment replaces the old state.
    State fresh;
    fresh.resolver = std::move(s.resolver); // registered once by the UI module
    fresh.textWriter = std::move(s.textWriter);
    s = std::move(fresh);
}

} // namespace ih
