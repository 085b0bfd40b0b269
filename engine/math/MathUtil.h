#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ih {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

/// Vector and rotation helpers in the engine's convention: +x right, +y up, +z forward, angles in
/// degrees, Euler angles applied Z first, then X, then Y.
namespace Math {
inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;
inline constexpr Vec3 kForward{0, 0, 1}, kRight{1, 0, 0}, kUp{0, 1, 0};

/// Rotation from Euler angles in degrees (z, then x, then y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
/// Euler angles in degrees, each in [0, 360).
Vec3 EulerAngles(const Quat& q);
/// Rotation by `degrees` about `axis` (need not be unit).
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat FromToRotation(const Vec3& from, const Vec3& to);
/// Spherical interpolation, t clamped to [0, 1].
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
/// Angle between two rotations in degrees, [0, 180].
float Angle(const Quat& a, const Quat& b);

/// Unsigned angle between two vectors in degrees, [0, 180]; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);
/// Signed angle from `from` to `to` about `axis`, degrees in (-180, 180]; positive is clockwise
/// seen from the tip of `axis` looking down it (the left-handed convention).
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
/// v with length at most maxLength.
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Unit vector, or zero for (near) zero input.
Vec3 Normalized(const Vec3& v);
float Magnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
/// Cross product in the engine's left-handed sense: Cross(right, up) == forward.
Vec3 Cross(const Vec3& a, const Vec3& b);
inline float Dot(const Vec3& a, const Vec3& b) { return glm::dot(a, b); }
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
/// Angle difference in degrees, wrapped to [-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
bool Approximately(float a, float b);
float Repeat(float t, float length);
float Sign(float v);
} // namespace Math

} // namespace ih
