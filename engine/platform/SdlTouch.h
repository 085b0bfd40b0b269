#pragma once
#include "engine/input/Input.h"

#include <array>
#include <cstdint>

union SDL_Event;

namespace ih {

/// Turns SDL's finger events into Input pointer events, the way a phone delivers them: positions
/// normalised to the window (0..1 from the top-left, clamped) become screen pixels from the
/// bottom-left, every (touch device, finger) pair is its own pointer, and a finger the platform
/// takes away ends as Canceled. Fixed storage: handling an event never allocates.
class SdlTouch {
public:
    /// Pointer sources handed to Input stay in 1 .. kSourceLimit - 1, below the scripted fingers'.
    static constexpr int kSourceLimit = 1 << 20;

    /// Handles a finger event for a drawable of `width` × `height` pixels; false (and nothing done)
    /// for any other event. A finger that goes down again while held (its lift was lost) is
    /// canceled and starts over; motion or a lift of a finger that is not held is dropped.
    bool Handle(const SDL_Event& e, int width, int height);
    /// Cancels every held finger (the app lost the screen: background, focus lost, window gone);
    /// lifts that arrive for them later are dropped.
    void CancelAll();
    /// Fingers held now.
    int heldCount() const;

private:
    struct Finger {
        int64_t touch = 0; // SDL_TouchID
        int64_t finger = 0; // SDL_FingerID
        int source = 0; // 0: slot free
    };
    Finger* Find(int64_t touch, int64_t finger);
    int NextSource();

    std::array<Finger, Input::kMaxTouches> m_fingers{};
    int m_lastSource = 0;
};

} // namespace ih
