/*
 * Gathers an effect object's particle systems and sound once, on waking or at the first play if
 * that comes earlier, and replays them together on request.
 */
#include "game/weapons/CachedParticles.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace ih {

IH_REGISTER_COMPONENT(CachedParticles);

void CachedParticles::Awake() {
    Collect();
}

void CachedParticles::Collect() {
    // Cleared first because Awake may collect again after an early play; otherwise each system
    // would be listed and played twice.
    particles.clear();
    if (auto* own = GetComponent<ParticleSystem>()) particles.push_back(own);
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* child = t->GetChild(i)->gameObject()->GetComponent<ParticleSystem>())
            particles.push_back(child);
    sound = GetComponent<AudioSource>();
    m_collected = true;
}

void CachedParticles::PlayParticles() {
    // A muzzle effect may be asked to play before its object was ever switched on.
    if (!m_collected) Collect();
    for (ParticleSystem* p : particles)
        p->Play();
    if (sound) sound->Play();
}

} // namespace ih
