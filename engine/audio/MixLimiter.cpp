/*
 * Sets the gain all effects share from the frame's summed peaks, and works out the distance factor
 * of a voice.
 */
#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace ih {

float MixLimiter::End(float dt) {
    // With music at 0.8 effects still get 0.5, so a sum of 2 gives 0.25.
    const float budget = std::max(kHeadroom * kMinEffectsShare, kHeadroom - m_music);
    float target = m_sum > budget ? budget / m_sum : 1.f;
    if (target < m_gain)
        m_gain = target; // at once: the loud frame is this one
    else
        m_gain = target + (m_gain - target) * std::exp(-std::max(0.f, dt) / kReleaseSeconds);
    return m_gain;
}

float MixLimiter::Attenuation(float distance, float minDistance, float maxDistance) {
    float ref = std::max(0.01f, minDistance);
    float d = std::clamp(distance, ref, std::max(ref, maxDistance));
    return ref / (ref + (d - ref));
}

} // namespace ih
