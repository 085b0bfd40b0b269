#pragma once
#include "engine/core/Component.h"
#include "engine/render/ParticleSettings.h"

#include <span>
#include <vector>

namespace ih {

/// One live particle. Positions are world space, or the emitter's local space when it simulates
/// in Local space.
struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;      ///< seconds since birth
    float lifetime = 1; ///< seconds it lives
    float size = 1;     ///< start diameter, metres
};

/// An effect of many small camera-facing sprites: explosions (bursts), trails (emission over
/// distance in world space), muzzle flashes (a short burst). It simulates in its frame tick, so
/// headless runs keep the same timing without drawing anything.
class ParticleSystem final : public Component {
    IH_COMPONENT(ParticleSystem)
public:
    ParticleSystem();

    ParticleSettings settings;

    void VisitFields(FieldVisitor& v) override { settings.VisitFields(v); }
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// Starts an emission cycle from its beginning (bursts fire again); particles already alive
    /// live on. Calling it while playing restarts the cycle, so a rapid gun flashes every shot.
    void Play();
    /// Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, whether playing or not.
    void Emit(int count);
    /// Advances the effect by `dt` seconds (the frame tick does this with the frame's delta).
    void Simulate(float dt);

    /// From Play until Stop, or until a non-looping cycle has ended and its last particle died.
    bool isPlaying() const { return m_playing; }
    /// Within an emission cycle (not stopped).
    bool isEmitting() const { return m_emitting; }
    int particleCount() const { return int(m_particles.size()); }
    std::span<const Particle> particles() const { return m_particles; }
    /// Seconds into the current cycle.
    float time() const { return m_time; }

    /// A particle's world position, colour and diameter now.
    Vec3 WorldPosition(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    /// Enabled systems on active objects.
    static const std::vector<ParticleSystem*>& enabledSystems();

private:
    void EmitOne(const Vec3& at);
    void FireBursts(float from, float to);

    std::vector<Particle> m_particles;
    float m_time = 0;
    float m_rateCarry = 0, m_distanceCarry = 0;
    Vec3 m_lastPosition{0};
    bool m_playing = false, m_emitting = false, m_cycleStart = false;
    uint32_t m_rng = 1;
    int m_index = -1;
};

} // namespace ih
