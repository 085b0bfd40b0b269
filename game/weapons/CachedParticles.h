#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace ih {

class ParticleSystem;

/// On every pooled effect object (explosions, rocket trails, muzzle flashes): plays the effect's
/// particle systems with one call.
class CachedParticles final : public Component {
    IH_COMPONENT(CachedParticles)
public:
    /// The object's own particle system, then each direct child's, in child order (set on creation).
    std::vector<ParticleSystem*> particles;

    void Awake() override;
    /// Plays every system of the list, in order.
    void PlayParticles();

private:
    void Collect();
    bool m_collected = false;
};

} // namespace ih
