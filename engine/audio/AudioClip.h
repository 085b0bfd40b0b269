#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace ih {

/// A sound in memory: 16-bit samples, mono or stereo (interleaved). Clips come from synthesis
/// recipes (assets/audio/<Name>.json) or WAV files (assets/audio/<Name>.wav), loaded once by name.
class AudioClip {
public:
    /// The clip with this name from assets/audio (recipe first, then WAV), loaded once and shared;
    /// null with one error line (logged once per name) when it is missing or broken.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    /// Starts rendering the clip on a worker thread, so that a later Load finds it made (and only
    /// waits for the rest if it is not done yet). Long music takes a few hundred milliseconds to
    /// synthesize: a frame should not. Does nothing for a clip loaded or on its way.
    static void Prefetch(std::string_view name);
    /// Forgets every loaded clip (tests, a new assets root).
    static void ClearCache();

    /// A clip from float samples in -1..1 (clamped), `channels` 1 or 2, interleaved.
    static std::shared_ptr<AudioClip> FromFloats(std::string name, int sampleRate, int channels,
                                                 const std::vector<float>& samples);
    /// Renders a synthesis recipe; null and `error` (field named) when it is invalid.
    static std::shared_ptr<AudioClip> FromRecipe(std::string name, const nlohmann::json& recipe,
                                                 std::string& error);
    /// Reads a WAV file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo); null and `error` otherwise.
    static std::shared_ptr<AudioClip> FromWavFile(std::string name, const std::string& path,
                                                  std::string& error);
    /// Decodes WAV bytes; as FromWavFile.
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, const std::vector<uint8_t>& bytes,
                                                   std::string& error);

    ~AudioClip();

    const std::string& name() const { return m_name; }
    /// Samples per second per channel.
    int frequency() const { return m_rate; }
    int channels() const { return m_channels; }
    /// Frames (samples per channel).
    size_t sampleFrames() const { return m_channels ? m_samples.size() / size_t(m_channels) : 0; }
    /// Seconds at pitch 1.
    double length() const { return m_rate > 0 ? double(sampleFrames()) / double(m_rate) : 0.0; }
    const std::vector<int16_t>& samples() const { return m_samples; }
    /// Largest absolute sample, 0..1.
    float peak() const { return m_peak; }

    // Backend side: the device buffer holding this clip, tagged with the backend that made it.
    uint32_t backendBuffer = 0;
    uint64_t backendTag = 0;

private:
    AudioClip() = default;
    std::string m_name;
    int m_rate = 44100;
    int m_channels = 1;
    std::vector<int16_t> m_samples;
    float m_peak = 0;
};

} // namespace ih
