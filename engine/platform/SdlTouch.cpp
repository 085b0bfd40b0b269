#include "engine/platform/SdlTouch.h"

#include <SDL2/SDL_events.h>

#include <algorithm>

namespace ih {

namespace {

float Unit(float v) {
    // SDL reports fingers dragged past the window's edge outside 0..1 on some drivers (and NaN
    // from broken ones); the screen ends at its edges.
    return v >= 0.f ? std::min(v, 1.f) : 0.f;
}

} // namespace

SdlTouch::Finger* SdlTouch::Find(int64_t touch, int64_t finger) {
    for (Finger& f : m_fingers)
        if (f.source != 0 && f.touch == touch && f.finger == finger) return &f;
    return nullptr;
}

int SdlTouch::NextSource() {
    // A fresh source for every press, so a new finger is never mistaken for one Input still
    // reports as ending in this frame.
    m_lastSource = m_lastSource + 1 >= kSourceLimit ? 1 : m_lastSource + 1;
    return m_lastSource;
}

bool SdlTouch::Handle(const SDL_Event& e, int width, int height) {
    if (e.type != SDL_FINGERDOWN && e.type != SDL_FINGERMOTION && e.type != SDL_FINGERUP) return false;
    const SDL_TouchFingerEvent& t = e.tfinger;
    const Vec2 p(Unit(t.x) * float(width), (1.f - Unit(t.y)) * float(height));
    Finger* f = Find(t.touchId, t.fingerId);
    switch (e.type) {
    case SDL_FINGERDOWN: {
        if (f) {
            Input::PostPointerCancel(f->source);
        } else {
            f = std::find_if(m_fingers.begin(), m_fingers.end(), [](const Finger& x) { return x.source == 0; });
            if (f == m_fingers.end()) return true; // more fingers than Input tracks: ignored until one lifts
        }
        *f = Finger{t.touchId, t.fingerId, NextSource()};
        Input::PostPointerDown(f->source, p);
        break;
    }
    case SDL_FINGERMOTION:
        if (f) Input::PostPointerMove(f->source, p);
        break;
    default:
        if (f) {
            Input::PostPointerUp(f->source, p);
            f->source = 0;
        }
        break;
    }
    return true;
}

void SdlTouch::CancelAll() {
    for (Finger& f : m_fingers)
        if (f.source != 0) {
            Input::PostPointerCancel(f.source);
            f.source = 0;
        }
}

int SdlTouch::heldCount() const {
    return int(std::count_if(m_fingers.begin(), m_fingers.end(), [](const Finger& f) { return f.source != 0; }));
}

} // namespace ih
