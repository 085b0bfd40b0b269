/*
 * Stores one jolt as a strength and a start time and works out the fade on reading, so nothing has
 * to be updated per frame.
 */
#include "game/weapons/ImpactPulse.h"

#include <algorithm>

namespace ih {

void ImpactPulse::Kick(float strength, float time) {
    strength = std::clamp(strength, 0.f, 1.f);
    // A kick of 1 has faded to 0.5 after 0.175 s: a kick of 0.4 is dropped then, one of 0.6
    // replaces it.
    if (strength < Strength(time)) return;
    s_strength = strength;
    s_time = time;
}

float ImpactPulse::Strength(float time) {
    const float age = time - s_time;
    if (age < 0 || age >= kFadeSeconds) return 0;
    return s_strength * (1.f - age / kFadeSeconds);
}

void ImpactPulse::Reset() {
    s_strength = 0;
    s_time = -1000;
}

} // namespace ih
