#pragma once
#include "engine/math/MathUtil.h"

#include <cstdint>

namespace ih {

class AudioClip;

/// How one playing sound is heard right now.
struct VoiceParams {
    float gain = 1;  ///< 0..1
    float pitch = 1; ///< speed and pitch factor, > 0
    bool loop = false;
    /// Positioned in the world (heard from the listener) rather than straight to the speakers.
    bool spatial = false;
    Vec3 position{0};        ///< world metres, spatial voices
    float minDistance = 1;   ///< metres at full volume, spatial voices
    float maxDistance = 500; ///< metres beyond which it fades no further
};

/// Where sound goes: a device (OpenAL) or nowhere (headless runs, machines without a device).
/// The audio system keeps the timing of every voice itself, so game logic sees the same
/// isPlaying on every backend.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// A device buffer holding the clip's samples; 0 when it cannot be made.
    virtual uint32_t CreateBuffer(const AudioClip& clip) = 0;
    virtual void DestroyBuffer(uint32_t buffer) = 0;
    /// Starts playing a buffer from its beginning; a voice id >= 0, or -1 when none is free.
    virtual int Play(uint32_t buffer, const VoiceParams& p) = 0;
    virtual void Update(int voice, const VoiceParams& p) = 0;
    virtual void Stop(int voice) = 0;
    /// Holds a playing voice where it is (paused true) or lets it go on from there.
    virtual void SetPaused(int /*voice*/, bool /*paused*/) {}
    /// The listener's world pose and master gain (0..1).
    virtual void SetListener(const Vec3& position, const Quat& rotation, float gain) = 0;
};

} // namespace ih
