#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace ih {

class AudioSource;
class ParticleSystem;

/// On every pooled effect object (explosions, rocket trails, muzzle flashes): plays the effect's
/// particle systems with one call.
class CachedParticles final : public Component {
    IH_COMPONENT(CachedParticles)
public:
    /// The object's own particle system, then each direct child's, in child order (set on creation).
    std::vector<ParticleSystem*> particles;
    /// The effect's sound (an explosion's bang), played with the particles; none is silent.
    AudioSource* sound = nullptr;

    void Awake() override;
    /// Plays every system of the list, in order, and the sound.
    void PlayParticles();

private:
    void Collect();
    bool m_collected = false;
};

} // namespace ih
