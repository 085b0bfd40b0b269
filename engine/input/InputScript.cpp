/*
 * Turns a JSON event list into the checked steps that InputScriptPlayer later replays. Load opens
 * and parses the file, hands the document to Parse, and puts the path in front of whatever reason
 * comes back. Parse validates one event at a time through ReadType and ReadPoint and stops at the
 * first bad one. A script is therefore accepted whole or not at all, and the player can rely on
 * the ranges checked here.
 */
#include "engine/input/InputScript.h"

#include "engine/input/Input.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace ih {

namespace {

// Several spellings share one type, so "down" and "touch_down" give the same step. An unknown name
// leaves t untouched.
bool ReadType(const std::string& s, InputScript::Type& t) {
    using T = InputScript::Type;
    static const std::pair<const char*, T> kTypes[] = {
        {"down", T::Down},    {"touch_down", T::Down}, {"move", T::Move},   {"touch_move", T::Move},
        {"up", T::Up},        {"touch_up", T::Up},     {"click", T::Click}, {"key_down", T::KeyDown},
        {"key_up", T::KeyUp}, {"key", T::KeyPress},    {"text", T::Text},
    };
    for (auto& [name, type] : kTypes)
        if (s == name) {
            t = type;
            return true;
        }
    return false;
}

// Types are tested before get<float>(), which throws on a JSON value that is not a number. On
// failure out keeps its old value.
bool ReadPoint(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = Vec2(j[0].get<float>(), j[1].get<float>());
    return true;
}

} // namespace

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The false argument turns exceptions off, so bad JSON comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return false;
    }
    if (!Parse(doc, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool InputScript::Parse(const nlohmann::json& doc, std::string& error) {
    // Clearing first means a failed Parse leaves an empty script. When Load fails before reaching
    // Parse, the earlier steps stay.
    m_steps.clear();
    const nlohmann::json* list = &doc;
    // An object without "events" keeps list on the object itself and so fails the array check
    // below.
    if (doc.is_object() && doc.contains("events")) list = &doc["events"];
    if (!list->is_array()) {
        error = "expected a list of events";
        return false;
    }
    // Steps gather in a local list and reach m_steps only once every event has passed.
    std::vector<Step> steps;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& e = (*list)[i];
        // Returns false so that each check can report and leave in one statement. The index in the
        // message counts from 0.
        auto fail = [&](const std::string& what) {
            error = "event " + std::to_string(i) + ": " + what;
            return false;
        };
        if (!e.is_object()) return fail("expected an object");
        Step s;
        // "frame" wins when both are present. The member not set stays -1, which is how Due tells
        // the two kinds apart.
        if (e.contains("frame")) {
            if (!e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 1)
                return fail("\"frame\" must be a whole number from 1");
            s.frame = e["frame"].get<int64_t>();
        } else if (e.contains("time")) {
            if (!e["time"].is_number() || e["time"].get<double>() < 0)
                return fail("\"time\" must be a number of seconds from 0");
            s.time = e["time"].get<double>();
        } else
            return fail("needs \"frame\" or \"time\"");
        if (!e.contains("type") || !e["type"].is_string() || !ReadType(e["type"].get<std::string>(), s.type))
            return fail("\"type\" must be one of down, move, up, click, key_down, key_up, key, text");
        // Text steps finish here, so place, finger and button fields are not read for them. An
        // empty "text" is accepted, an empty "on" is not.
        if (s.type == Type::Text) {
            if (!e.contains("on") || !e["on"].is_string() || e["on"].get<std::string>().empty())
                return fail("\"text\" needs \"on\", the name of a text field");
            if (!e.contains("text") || !e["text"].is_string())
                return fail("\"text\" needs \"text\", the text to put in the field");
            s.where = Where::Named;
            s.name = e["on"].get<std::string>();
            s.text = e["text"].get<std::string>();
            steps.push_back(std::move(s));
            continue;
        }
        bool isKey = s.type == Type::KeyDown || s.type == Type::KeyUp || s.type == Type::KeyPress;
        if (isKey) {
            // FromName accepts "None" as a name, hence the extra test that rejects it.
            if (!e.contains("key") || !e["key"].is_string() ||
                !keycode::FromName(e["key"].get<std::string>(), s.key) || s.key == KeyCode::None)
                return fail("\"key\" must name a key (\"Space\", \"W\", \"Alpha1\", ...)");
        } else {
            // The first place found wins, in the order "at", "at_fraction", "on". Only "up" may
            // have none; it keeps Where::None and is released at the last known position.
            if (e.contains("at")) {
                if (!ReadPoint(e["at"], s.point)) return fail("\"at\" must be [x, y] in pixels");
                s.where = Where::Pixels;
            } else if (e.contains("at_fraction")) {
                if (!ReadPoint(e["at_fraction"], s.point)) return fail("\"at_fraction\" must be [x, y]");
                s.where = Where::Fraction;
            } else if (e.contains("on")) {
                if (!e["on"].is_string() || e["on"].get<std::string>().empty())
                    return fail("\"on\" must name an object");
                s.name = e["on"].get<std::string>();
                s.where = Where::Named;
            } else if (s.type != Type::Up) {
                return fail("needs a place: \"at\", \"at_fraction\" or \"on\"");
            }
            // Without "finger" the step keeps -1 and drives the mouse. The upper bound matters
            // because the player indexes m_fingerAt with this number.
            if (e.contains("finger")) {
                if (!e["finger"].is_number_integer() || e["finger"].get<int>() < 0 ||
                    e["finger"].get<int>() >= Input::kMaxTouches)
                    return fail("\"finger\" must be 0.." + std::to_string(Input::kMaxTouches - 1));
                s.finger = e["finger"].get<int>();
            }
            if (e.contains("button")) {
                if (!e["button"].is_number_integer() || e["button"].get<int>() < 0 ||
                    e["button"].get<int>() > 2)
                    return fail("\"button\" must be 0, 1 or 2");
                s.button = e["button"].get<int>();
            }
        }
        steps.push_back(std::move(s));
    }
    // Framed and timed events may be mixed; each kind keeps file order, and the player interleaves
    // them by when they fall due.
    m_steps = std::move(steps);
    return true;
}

} // namespace ih
