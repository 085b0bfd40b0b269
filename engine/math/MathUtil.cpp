/*
 * Vector, quaternion and scalar helpers on top of glm, with angles in degrees at the interface.
 * Degenerate input mostly gets a defined result, such as a zero vector or the identity rotation,
 * and many functions rely on Normalized returning exactly zero for very short vectors.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace ih::Math {

// The rightmost factor acts first: a vector turns about z, then x, then y. EulerAngles assumes
// this same order.
Quat Euler(const Vec3& d) {
    Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.f);
    if (a < 0) a += 360.f;
    // Adding 360 to a tiny negative angle can round to exactly 360; this keeps the result below
    // it.
    if (a >= 360.f) a -= 360.f;
    return a;
}

Vec3 EulerAngles(const Quat& q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // For this rotation order the element equals -sin(pitch). Near ±1 the other terms shrink
    // towards zero and can no longer separate yaw from roll.
    float m12 = m[2][1];
    float x, y, z;
    if (std::fabs(m12) < 0.99999f) {
        x = std::asin(std::clamp(-m12, -1.f, 1.f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: pitch is ±90 and roll folds into yaw.
        x = m12 < 0 ? 1.5707963f : -1.5707963f;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    Vec3 a = Normalized(axis);
    if (a == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::angleAxis(degrees * kDeg2Rad, a);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (f == Vec3(0)) return Quat(1, 0, 0, 0);
    Vec3 r = Normalized(glm::cross(up, f));
    // Also reached when up is zero. kRight is replaced by kForward when f lies close to the x
    // axis, where the projection would nearly vanish.
    if (r == Vec3(0)) {
        // Forward parallel to up: pick a right perpendicular to forward, stable frame to frame.
        r = Normalized(ProjectOnPlane(std::fabs(f.x) < 0.9f ? kRight : kForward, f));
    }
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f); // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = Normalized(from), b = Normalized(to);
    if (a == Vec3(0) || b == Vec3(0)) return Quat(1, 0, 0, 0);
    return glm::rotation(a, b);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

// q and -q are the same rotation, hence fabs. Angles below roughly 0.16 degrees come back as 0,
// which makes RotateTowards return its target directly.
float Angle(const Quat& a, const Quat& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f);
    return d > 1.f - 1e-6f ? 0.f : 2.f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // The fraction is the allowed share of the angle: 30 of 90 degrees gives a third of the way.
    return glm::normalize(glm::slerp(from, to, std::min(1.f, maxDegrees / angle)));
}

float Magnitude(const Vec3& v) { return glm::length(v); }
float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

Vec3 Normalized(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : Vec3(0);
}

float Angle(const Vec3& a, const Vec3& b) {
    float d = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (d < 1e-15f) return 0.f;
    // Rounding can push the cosine slightly past 1, where acos returns NaN.
    return std::acos(std::clamp(glm::dot(a, b) / d, -1.f, 1.f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float u = Angle(from, to);
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -u : u;
}

// n need not be unit length, since the division by n·n cancels it: (3, 4, 0) onto (2, 0, 0) gives
// (3, 0, 0).
Vec3 Project(const Vec3& v, const Vec3& n) {
    float d = glm::dot(n, n);
    return d < 1e-15f ? Vec3(0) : n * (glm::dot(v, n) / d);
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) { return v - Project(v, n); }

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
    float l2 = glm::dot(v, v);
    if (l2 > maxLength * maxLength) return v / std::sqrt(l2) * maxLength;
    return v;
}

Vec3 MoveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
    Vec3 d = t - c;
    float l = glm::length(d);
    // The zero test prevents 0/0 below when maxDelta is negative.
    if (l <= maxDelta || l == 0.f) return t;
    return c + d / l * maxDelta;
}

Vec3 Cross(const Vec3& a, const Vec3& b) { return glm::cross(a, b); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Descending ranges work too: a = 10, b = 0, v = 4 gives 0.6.
float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.f; }
float MoveTowards(float c, float t, float d) { return std::fabs(t - c) <= d ? t : c + Sign(t - c) * d; }
// floor wraps negatives upwards, so Repeat(-30, 360) is 330; the clamp catches rounding at the
// ends.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
// The shortest signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float c, float t) {
    float d = Repeat(t - c, 360.f);
    return d > 180.f ? d - 360.f : d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Tolerance grows with size, 0.001 around 1000, and does not drop below 1e-7 near zero.
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-7f);
}
float Sign(float v) { return v >= 0.f ? 1.f : -1.f; }

} // namespace ih::Math
