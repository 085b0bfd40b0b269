#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(ParticleSystem);

namespace {
std::vector<ParticleSystem*>& List() {
    // Never destroyed: objects torn down at exit may still leave it.
    static auto* v = new std::vector<ParticleSystem*>();
    return *v;
}
size_t s_created = 0;
uint32_t NextSeed() {
    static uint32_t counter = 0x9e3779b9u;
    counter = counter * 1664525u + 1013904223u;
    return counter | 1u;
}
constexpr float kGravity = 9.81f;

// xorshift32: the effect's own sequence, so effects never disturb the game's random numbers. Free
// functions of the effect's state, so that they inline into the emission loop.
float Random01(uint32_t& rng) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return float(rng >> 8) * (1.f / 16777216.f);
}

Vec3 RandomUnit(uint32_t& rng) {
    float z = Random01(rng) * 2 - 1, a = Random01(rng) * 6.2831853f, r = std::sqrt(std::max(0.f, 1 - z * z));
    return Vec3(r * std::cos(a), r * std::sin(a), z);
}
} // namespace

ParticleSystem::ParticleSystem() {
    UseTicks(kTickUpdate);
}

// Room for every particle system that exists is made when it is created, as for mesh renderers.
void ParticleSystem::Awake() {
    if (++s_created > List().capacity()) List().reserve(s_created * 2);
    m_rng = settings.seed ? settings.seed : NextSeed();
    m_particles.reserve(size_t(settings.maxParticles));
}

void ParticleSystem::OnDestroy() {
    if (s_created) --s_created;
}

void ParticleSystem::OnEnable() {
    m_index = int(List().size());
    List().push_back(this);
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    auto& v = List();
    if (m_index >= 0 && size_t(m_index) < v.size() && v[size_t(m_index)] == this) {
        v[size_t(m_index)] = v.back();
        v[size_t(m_index)]->m_index = m_index;
        v.pop_back();
    }
    m_index = -1;
    Stop(true);
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return List();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    if (m_particles.capacity() < size_t(settings.maxParticles))
        m_particles.reserve(size_t(settings.maxParticles));
    m_playing = m_emitting = true;
    m_cycleStart = true;
    m_time = 0;
    m_rateCarry = m_distanceCarry = 0;
    m_lastPosition = transform()->position();
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) Clear();
    if (m_particles.empty()) m_playing = false;
}

void ParticleSystem::Clear() {
    m_particles.clear();
}

void ParticleSystem::Emit(int count) {
    Vec3 at = transform()->position();
    for (int i = 0; i < count; ++i)
        EmitOne(at);
}

void ParticleSystem::EmitOne(const Vec3& worldAt) {
    const ParticleSettings& s = settings;
    if (int(m_particles.size()) >= s.maxParticles) return;
    Vec3 dir(0, 0, 1), offset(0);
    switch (s.shape) {
    case ParticleShape::Sphere:
        dir = RandomUnit(m_rng);
        offset = dir * (s.radius * std::cbrt(Random01(m_rng)));
        break;
    case ParticleShape::Hemisphere:
        dir = RandomUnit(m_rng);
        dir.z = std::abs(dir.z);
        offset = dir * (s.radius * std::cbrt(Random01(m_rng)));
        break;
    case ParticleShape::Cone: {
        // Uniform over the spherical cap within `angle` of +z.
        float cosMax = std::cos(s.angle * Math::kDeg2Rad);
        float z = 1 - Random01(m_rng) * (1 - cosMax), a = Random01(m_rng) * 6.2831853f;
        float r = std::sqrt(std::max(0.f, 1 - z * z));
        dir = Vec3(r * std::cos(a), r * std::sin(a), z);
        float d = s.radius * std::sqrt(Random01(m_rng)), b = Random01(m_rng) * 6.2831853f;
        offset = Vec3(d * std::cos(b), d * std::sin(b), 0);
        break;
    }
    }
    Particle p;
    p.lifetime = s.startLifetime.x + (s.startLifetime.y - s.startLifetime.x) * Random01(m_rng);
    p.size = s.startSize.x + (s.startSize.y - s.startSize.x) * Random01(m_rng);
    float speed = s.startSpeed.x + (s.startSpeed.y - s.startSpeed.x) * Random01(m_rng);
    Transform* t = transform();
    if (s.simulationSpace == ParticleSpace::Local) {
        p.position = t->InverseTransformPoint(worldAt) + offset;
        p.velocity = dir * speed;
    } else {
        p.position = worldAt + t->TransformDirection(offset);
        p.velocity = t->TransformDirection(dir) * speed;
    }
    m_particles.push_back(p);
}

void ParticleSystem::FireBursts(float from, float to) {
    // A burst fires when the cycle passes its time: from <= time < to (time 0 on the cycle's
    // first step).
    for (const ParticleBurst& b : settings.bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    // Most effects stand idle between shots and hits: with nothing alive and nothing to emit a
    // step would change nothing.
    if (!m_emitting && m_particles.empty()) {
        m_playing = false;
        return;
    }
    if (dt < 0) dt = 0;
    const ParticleSettings& s = settings;
    // Age and move the living first, so that particles born this step start fresh.
    Vec3 pull(0, -kGravity * s.gravityModifier, 0);
    if (s.simulationSpace == ParticleSpace::Local) pull = transform()->InverseTransformDirection(pull);
    float keep = std::max(0.f, 1 - s.drag * dt);
    const Vec3 pullStep = pull * dt;
    // A dead particle takes the last one's place; the list is cut to the living at the end.
    Particle* const living = m_particles.data();
    size_t count = m_particles.size();
    for (size_t i = 0; i < count;) {
        Particle& p = living[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = living[--count];
            continue;
        }
        p.velocity = (p.velocity + pullStep) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    m_particles.resize(count);
    if (m_emitting) {
        float from = m_time, to = m_time + dt;
        if (m_cycleStart) {
            from = -1e-6f; // a burst at 0 fires on the first step
            m_cycleStart = false;
        }
        Vec3 here = transform()->position();
        m_rateCarry += s.rateOverTime * dt;
        m_distanceCarry += s.rateOverDistance * Math::Distance(here, m_lastPosition);
        // Rate emission spreads its particles along the path moved this step.
        int n = int(m_rateCarry) + int(m_distanceCarry);
        m_rateCarry -= std::floor(m_rateCarry);
        m_distanceCarry -= std::floor(m_distanceCarry);
        for (int i = 0; i < n; ++i)
            EmitOne(Math::Lerp(m_lastPosition, here, float(i + 1) / float(n)));
        m_lastPosition = here;
        // Frame lengths like 1/30 s add up to a cycle's end only approximately; a burst that
        // falls on the boundary between two frames goes to the later one.
        constexpr float kTie = 1e-5f;
        to -= kTie;
        while (to >= s.duration) {
            FireBursts(from, s.duration);
            if (!s.looping) {
                m_emitting = false;
                break;
            }
            to -= s.duration;
            from = -1e-6f;
        }
        if (m_emitting) FireBursts(from, to);
        m_time = m_emitting ? to + kTie : s.duration;
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return settings.simulationSpace == ParticleSpace::Local ? transform()->TransformPoint(p.position)
                                                            : p.position;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    return settings.startColor * settings.ColorAt(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.size * settings.SizeAt(p.age / p.lifetime);
}

} // namespace ih
