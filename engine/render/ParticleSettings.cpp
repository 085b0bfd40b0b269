/*
 * Reads and writes a particle effect's settings and evaluates its curves over a particle's life.
 * On reading, VisitFields repairs the numbers and sorts the keys by time; ColorAt and SizeAt rely
 * on that order, because both go through Evaluate, which walks the keys from the front. Settings
 * changed in code skip this step and must keep the order themselves.
 */
#include "engine/render/ParticleSettings.h"

#include "engine/core/FieldVisitor.h"

#include <algorithm>

namespace ih {

namespace {
// Holds the first and last key's value outside their times and mixes the two neighbours in
// between. With values 1 at 0.2 and 3 at 0.6, t = 0.3 gives f = 0.25 and, mixed linearly, 1.5.
// Where keys share a time, that exact t yields the first one's value.
template <class Key, class V, class Mix>
V Evaluate(const std::vector<Key>& keys, float t, V fallback, V Key::*value, Mix mix) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().*value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // Keys closer than a millionth jump to the later value instead of dividing by a tiny
            // span.
            float f = span > 1e-6f ? (t - keys[i - 1].time) / span : 1.f;
            return mix(keys[i - 1].*value, keys[i].*value, f);
        }
    return keys.back().*value;
}
} // namespace

void ParticleBurst::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("count", count);
}

void ParticleColorKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("color", color);
}

void ParticleFloatKey::VisitFields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("value", value);
}

void ParticleSettings::VisitFields(FieldVisitor& v) {
    v.Field("duration", duration);
    v.Field("looping", looping);
    v.Field("playOnAwake", playOnAwake);
    v.Field("startLifetime", startLifetime);
    v.Field("startSpeed", startSpeed);
    v.Field("startSize", startSize);
    v.Field("startColor", startColor);
    v.Field("gravityModifier", gravityModifier);
    v.Field("drag", drag);
    v.Field("rateOverTime", rateOverTime);
    v.Field("rateOverDistance", rateOverDistance);
    v.Field("bursts", bursts);
    v.Field("shape", shape);
    v.Field("radius", radius);
    v.Field("angle", angle);
    v.Field("colorOverLifetime", colorOverLifetime);
    v.Field("sizeOverLifetime", sizeOverLifetime);
    v.Field("simulationSpace", simulationSpace);
    v.Field("blend", blend);
    v.Field("maxParticles", maxParticles);
    v.Field("seed", seed);
    if (!v.reading()) return;
    // Authored numbers outside their range are brought inside rather than trusted.
    if (!(duration > 0)) {
        // The negated test also catches NaN. A looping ParticleSystem subtracts the duration until
        // the time fits, which would never end at 0.
        v.Error("duration", "must be greater than 0");
        duration = 1;
    }
    auto range = [](Vec2& r, float lo) {
        // The minimum is raised first and the maximum then lifted to it: (3, 1) becomes (3, 3).
        r.x = std::max(r.x, lo);
        r.y = std::max(r.y, r.x);
    };
    // Kept above zero because ParticleSystem divides a particle's age by its lifetime.
    range(startLifetime, 0.001f);
    range(startSpeed, -1e4f);
    range(startSize, 0);
    drag = Math::Clamp(drag, 0, 20);
    rateOverTime = std::max(rateOverTime, 0.f);
    rateOverDistance = std::max(rateOverDistance, 0.f);
    radius = std::max(radius, 0.f);
    angle = Math::Clamp(angle, 0, 90);
    maxParticles = std::clamp(maxParticles, 1, 10000);
    for (auto& b : bursts)
        b.count = std::max(b.count, 0);
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    // Stable, so entries with equal times keep their authored order.
    std::stable_sort(bursts.begin(), bursts.end(), byTime);
    std::stable_sort(colorOverLifetime.begin(), colorOverLifetime.end(), byTime);
    std::stable_sort(sizeOverLifetime.begin(), sizeOverLifetime.end(), byTime);
}

Color ParticleSettings::ColorAt(float t) const {
    return Evaluate(colorOverLifetime, t, Color(1), &ParticleColorKey::color,
                    [](const Color& a, const Color& b, float f) { return a + (b - a) * f; });
}

float ParticleSettings::SizeAt(float t) const {
    return Evaluate(sizeOverLifetime, t, 1.f, &ParticleFloatKey::value,
                    [](float a, float b, float f) { return a + (b - a) * f; });
}

} // namespace ih
