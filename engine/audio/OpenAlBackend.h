#pragma once
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace ih {

/// Sound through OpenAL Soft: one device buffer per clip, a fixed set of sources for voices. The
/// world is left-handed (+z forward) and OpenAL right-handed, so z is mirrored on the way in.
class OpenAlBackend final : public AudioBackend {
public:
    /// Voices that can sound at once.
    static constexpr int kSources = 32;
    /// Opens the default device; null and a one-line reason when there is none.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    ~OpenAlBackend() override;

    const char* name() const override { return "openal"; }
    uint32_t CreateBuffer(const AudioClip& clip) override;
    void DestroyBuffer(uint32_t buffer) override;
    int Play(uint32_t buffer, const VoiceParams& p) override;
    void Update(int voice, const VoiceParams& p) override;
    void Stop(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetListener(const Vec3& position, const Quat& rotation, float gain) override;

private:
    OpenAlBackend() = default;
    void* m_device = nullptr;
    void* m_context = nullptr;
    std::vector<uint32_t> m_sources;
    std::vector<bool> m_busy;
};

} // namespace ih
