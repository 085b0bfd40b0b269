/*
 * Plays one of two impact clips at a point, each kind with its own gap timer. Preload and Play
 * both go through Load, so Play also works without a Preload, at the cost of loading on the first
 * impact.
 */
#include "game/weapons/ImpactSounds.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"

#include <memory>

namespace ih {

namespace {
struct Kind {
    const char* clipName;
    float volume;
    std::shared_ptr<AudioClip> clip;
    bool loaded = false;
    double lastPlayed = -1e9;
};
Kind s_metal{"ImpactMetal", 0.4f, nullptr};
Kind s_ground{"ImpactGround", 0.35f, nullptr};

void Load(Kind& k) {
    if (k.loaded) return;
    k.clip = AudioClip::Load(k.clipName); // a missing clip logs once and stays silent
    // Set even when no clip came back, so a missing one is not tried again on each impact.
    k.loaded = true;
}
} // namespace

void ImpactSounds::Preload() {
    Load(s_metal);
    Load(s_ground);
}

void ImpactSounds::Prefetch() {
    for (const Kind* k : {&s_metal, &s_ground})
        if (!k->loaded) AudioClip::Prefetch(k->clipName);
}

void ImpactSounds::Play(const Vec3& point, bool onMetal) {
    Kind& k = onMetal ? s_metal : s_ground;
    Load(k);
    const double now = Time::realtimeSinceStartupAsDouble();
    // Dropped impacts do not extend the gap: of hits at 0, 30 and 50 ms, the first and last sound.
    if (!k.clip || now - k.lastPlayed < double(kMinGapSeconds)) return;
    k.lastPlayed = now;
    AudioSystem::Get().PlayAt(k.clip, point, k.volume, kMinDistance, kMaxDistance, AudioGroup::Effects);
}

void ImpactSounds::Reset() {
    s_metal.lastPlayed = s_ground.lastPlayed = -1e9;
}

} // namespace ih
