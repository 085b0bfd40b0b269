#pragma once
#include "engine/input/KeyCode.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ih {

/// A recorded or hand-written list of input events, replayed frame by frame so that a headless
/// run and a windowed run see the same input in the same frames.
///
/// File format: a JSON list (or {"events": [...]}) of objects:
///   {"frame": 40, "type": "click", "on": "PlayButton"}
///   {"time": 1.5, "type": "down", "at": [640, 360], "finger": 1}
///   {"frame": 45, "type": "key", "key": "Space"}
///   {"frame": 50, "type": "text", "on": "MailField", "text": "player@example.com"}
/// When: "frame" N is the N-th frame of the run (the first frame is 1); "time" S is the first
/// frame whose game time reaches S seconds. Events due in the same frame keep their file order.
/// Types: "down", "move", "up" (also "touch_down", "touch_move", "touch_up"), "click" (down and
/// up), "key_down", "key_up", "key" (press and release), "text" (puts "text", UTF-8, into the text
/// field named by "on" — the object or the first field under it — replacing what it held, as if
/// typed; "" empties it; a field not on screen or not interactable skips the event). Where: "at": [x, y]
/// screen pixels from the bottom-left corner, "at_fraction": [fx, fy] of the screen size, or "on": "Name",
/// the centre of a named UI object found when the event fires. "up" without a place lifts where it is.
/// Pointer events without "finger" drive the mouse ("button" 0, 1, 2; default 0 — the left
/// button also acts as a touch); with "finger": N (0..15) they are touches of that finger.
class InputScript {
public:
    enum class Type : uint8_t { Down, Move, Up, Click, KeyDown, KeyUp, KeyPress, Text };
    enum class Where : uint8_t { None, Pixels, Fraction, Named };
    struct Step {
        int64_t frame = -1; ///< >= 1, or -1 when timed
        double time = -1;   ///< seconds of game time, or -1 when framed
        Type type = Type::Down;
        Where where = Where::None;
        Vec2 point{0};    ///< pixels or fractions
        std::string name; ///< Where::Named
        std::string text; ///< Type::Text: UTF-8
        int finger = -1;  ///< -1: the mouse
        int button = 0;
        KeyCode key = KeyCode::None;
    };

    /// Reads a script file; false with a one-line reason (file, event index, field) when it cannot.
    bool Load(const std::string& path, std::string& error);
    /// Reads a script from parsed JSON.
    bool Parse(const nlohmann::json& doc, std::string& error);
    const std::vector<Step>& steps() const { return m_steps; }

private:
    std::vector<Step> m_steps;
};

} // namespace ih
