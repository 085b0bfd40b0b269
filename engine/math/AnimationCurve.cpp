/*
 * Evaluates keyed curves in two stages: WrapTime folds a time outside the keys back into their
 * span, then EvaluateInside blends the two surrounding keys. Both need at least one key, which
 * Evaluate ensures, and keys sorted by time.
 */
#include "engine/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace ih {

// Equal tangents matching the slope make the cubic a straight line: (0, 1) to (2, 5) gives slope
// 2. Equal times use 0 to avoid dividing by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::WrapTime(float t) const {
    float first = keys.front().time, last = keys.back().time, span = last - first;
    bool before = t < first;
    // The last key's own time is returned as is, so a looping curve still reaches its final value
    // there.
    if (!before && t <= last) return t;
    CurveWrapMode mode = before ? preWrapMode : postWrapMode;
    if (mode == CurveWrapMode::Clamp || !(span > 0)) return before ? first : last;
    // Doubles keep the phase exact far from the keys (game time grows all session long).
    double offset = double(t) - double(first);
    if (mode == CurveWrapMode::Loop) {
        // floor also handles times before the first key: with keys at 0 and 2, t = -0.5 gives r =
        // 1.5.
        double r = offset - std::floor(offset / span) * span;
        return first + float(r);
    }
    double period = 2.0 * span;
    double r = offset - std::floor(offset / period) * period; // [0, 2 span)
    // With the same keys, t = 3 gives r = 3 in a period of 4 and reflects to 1.
    return first + float(r <= span ? r : period - r);
}

float AnimationCurve::EvaluateInside(float t) const {
    // First key later than t; the segment is [k - 1, k].
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    if (it == keys.begin()) return keys.front().value;
    if (it == keys.end()) return keys.back().value;
    const Keyframe& a = *(it - 1);
    const Keyframe& b = *it;
    float dt = b.time - a.time;
    if (!(dt > 0)) return b.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs from 0 to 1, so they are scaled by dt.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.f;
    if (keys.size() == 1 || !std::isfinite(time)) return keys.front().value;
    return EvaluateInside(WrapTime(time));
}

} // namespace ih
