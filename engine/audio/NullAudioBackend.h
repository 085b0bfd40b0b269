#pragma once
#include "engine/audio/AudioBackend.h"

namespace ih {

/// Plays nothing; every call succeeds. Used headless, with audio switched off, and when no device
/// opens.
class NullAudioBackend final : public AudioBackend {
public:
    const char* name() const override { return "null"; }
    uint32_t CreateBuffer(const AudioClip&) override { return ++m_next; }
    void DestroyBuffer(uint32_t) override {}
    int Play(uint32_t, const VoiceParams&) override { return 0; }
    void Update(int, const VoiceParams&) override {}
    void Stop(int) override {}
    void SetListener(const Vec3&, const Quat&, float) override {}

private:
    uint32_t m_next = 0;
};

} // namespace ih
