#pragma once
#include "engine/core/EnumNames.h"

#include <string_view>
#include <vector>

namespace ih {

/// One key of an authored curve: value at a time, with the slopes (value per unit of time) on
/// its left (`inTangent`) and right (`outTangent`).
struct Keyframe {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;

    template <class V> void VisitFields(V& v) {
        v.Field("time", time);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

/// How a curve continues before its first key and after its last.
/// Clamp holds the first / last key's value; Loop repeats the keyed span; PingPong repeats it,
/// every other time backwards.
#define IH_CURVE_WRAP_MODES(X) X(Clamp) X(Loop) X(PingPong)
enum class CurveWrapMode { IH_CURVE_WRAP_MODES(IH_ENUM_MEMBER) };

/// A float-to-float curve through keys with cubic Hermite segments (the tangents give the slopes
/// at the keys). Outside its keys it follows its wrap modes, so it can be evaluated at any time,
/// absolute game time included.
class AnimationCurve {
public:
    /// Keys in time order (reading sorts them; call SortKeys after editing them in code).
    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { SortKeys(); }
    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    /// Value at `time`: 0 without keys, the key's value with one key.
    float Evaluate(float time) const;
    /// Keeps the keys in time order (authored lists may come unsorted).
    void SortKeys();

    template <class V> void VisitFields(V& v) {
        v.Field("keys", keys);
        v.Field("preWrapMode", preWrapMode);
        v.Field("postWrapMode", postWrapMode);
        if (v.reading()) SortKeys();
    }

private:
    float EvaluateInside(float time) const;
    float WrapTime(float time) const;
};

IH_ENUM_NAMES(CurveWrapMode, IH_CURVE_WRAP_MODES)

} // namespace ih
