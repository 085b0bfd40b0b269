/*
 * Solves each ray or sphere query in closed form, with no shared state. The ray tests reject a
 * start inside the shape, find the earliest entry distance, and write t and the normal only when
 * they return true. A capsule is treated as the points within a radius of a segment, so its tests
 * lean on ClosestOnSegment and on the sphere tests. Ray directions must be unit length, because
 * the formulas leave out the division by their squared length.
 */
#include "engine/physics/QueryGeometry.h"

#include <cmath>
#include <limits>

namespace ih::QueryGeometry {

bool RayBox(const Vec3& o, const Vec3& d, const Vec3& c, const Quat& r, const Vec3& h, float maxT, float& t,
            Vec3& normal) {
    // Most scenery is not turned: skip the rotations, which would change nothing but signs of zeros.
    const bool turned = !(r.w == 1 && r.x == 0 && r.y == 0 && r.z == 0);
    Quat inv = glm::conjugate(r);
    // In the box's own frame its faces are axis-aligned. Rotation keeps lengths, so distances
    // found here hold in world space too.
    Vec3 lo = turned ? inv * (o - c) : o - c, ld = turned ? inv * d : d;
    float tEnter = -std::numeric_limits<float>::infinity(), tExit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray is between them for its whole length or never,
        // and dividing by the component would blow up.
        if (std::abs(ld[i]) < 1e-12f) {
            if (lo[i] < -h[i] || lo[i] > h[i]) return false;
            continue;
        }
        float inv_d = 1.f / ld[i];
        float t0 = (-h[i] - lo[i]) * inv_d, t1 = (h[i] - lo[i]) * inv_d;
        if (t0 > t1) std::swap(t0, t1);
        // The last pair of faces entered gives the hit and its axis. From x = -5 along +x at a box
        // of half extent 1, t0 = 4 and t1 = 6, so t is 4 and the normal is -x.
        if (t0 > tEnter) {
            tEnter = t0;
            axis = i;
        }
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > maxT) return false; // inside, behind, or too far
    Vec3 n(0);
    n[axis] = ld[axis] > 0 ? -1.f : 1.f;
    t = tEnter;
    normal = turned ? r * n : n;
    return true;
}

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float radius, float maxT, float& t,
               Vec3& normal) {
    Vec3 m = o - c;
    float b = glm::dot(m, d), cc = glm::dot(m, m) - radius * radius;
    if (cc < 0 || b > 0) return false; // inside, or outside and heading away
    float disc = b * b - cc;
    if (disc < 0) return false;
    float hit = -b - std::sqrt(disc);
    // Rounding can push a start on the surface slightly below zero.
    if (hit < 0) hit = 0;
    if (hit > maxT) return false;
    t = hit;
    normal = Math::Normalized(o + d * hit - c);
    return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float radius, float maxT,
                float& t, Vec3& normal) {
    // Checked for the whole capsule first: a start within the side or one cap could otherwise
    // report entering the other cap.
    Vec3 q = ClosestOnSegment(o, a, b);
    if (glm::dot(o - q, o - q) < radius * radius) return false; // starts inside
    // Entry into the union of the side and the two caps is the earliest entry into any of them.
    float best = std::numeric_limits<float>::infinity();
    Vec3 ba = b - a, oa = o - a;
    float baba = glm::dot(ba, ba), bard = glm::dot(ba, d), baoa = glm::dot(ba, oa);
    // Close to zero when the ray runs along the axis; then only the caps can be entered first.
    float A = baba - bard * bard;
    if (baba > 1e-12f && A > 1e-12f) {
        float B = baba * glm::dot(oa, d) - baoa * bard;
        float C = baba * glm::dot(oa, oa) - baoa * baoa - radius * radius * baba;
        float disc = B * B - A * C;
        if (disc >= 0) {
            float s = (-B - std::sqrt(disc)) / A;
            // Position along the axis, scaled by the segment's length, so the side spans 0 to
            // baba. Outside that range a cap decides.
            float y = baoa + s * bard;
            if (s >= 0 && y >= 0 && y <= baba) best = s;
        }
    }
    float s;
    Vec3 n;
    if (RaySphere(o, d, a, radius, maxT, s, n) && s < best) best = s;
    if (RaySphere(o, d, b, radius, maxT, s, n) && s < best) best = s;
    if (!(best <= maxT)) return false;
    t = best;
    Vec3 p = o + d * best;
    normal = Math::Normalized(p - ClosestOnSegment(p, a, b));
    return true;
}

bool SphereBox(const Vec3& center, float radius, const Vec3& bc, const Quat& r, const Vec3& h) {
    Vec3 p = glm::conjugate(r) * (center - bc);
    // Clamping gives the box point nearest the centre; a centre inside maps to itself, at distance
    // 0.
    Vec3 q = glm::clamp(p, -h, h);
    return glm::dot(p - q, p - q) <= radius * radius;
}

bool SphereSphere(const Vec3& center, float radius, const Vec3& other, float otherRadius) {
    float s = radius + otherRadius;
    return glm::dot(center - other, center - other) <= s * s;
}

bool SphereCapsule(const Vec3& center, float radius, const Vec3& a, const Vec3& b, float capsuleRadius) {
    return SphereSphere(center, radius, ClosestOnSegment(center, a, b), capsuleRadius);
}

Vec3 ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of almost no length counts as the point a, which avoids dividing by zero.
    if (len2 < 1e-12f) return a;
    float s = glm::dot(p - a, ab) / len2;
    return a + ab * (s < 0 ? 0.f : (s > 1 ? 1.f : s));
}

} // namespace ih::QueryGeometry
