#pragma once

namespace ih {

/// Keeps many effects at once from clipping the output. Each frame the audio system adds up the
/// loudest each sounding voice can be at the listener (its gain × distance attenuation × the
/// clip's peak); when the effects' sum passes what the music leaves of the headroom, every effect
/// is turned down by the same factor at once, and let back up slowly once the crowd thins, so a
/// volley of shots ducks together instead of distorting. Music itself is never turned down.
class MixLimiter {
public:
    /// Sum of peaks the output may reach, 0..1.
    static constexpr float kHeadroom = 1.f;
    /// Share of the headroom effects keep however loud the music is.
    static constexpr float kMinEffectsShare = 0.5f;
    /// Seconds the gain takes to recover by a factor of e.
    static constexpr float kReleaseSeconds = 0.25f;

    /// Starts a frame's sums.
    void Begin() { m_sum = m_music = 0; }
    /// Adds one effect's loudest level at the listener (0..).
    void Add(float peakAtListener) { m_sum += peakAtListener; }
    /// Adds one music voice's loudest level (0..).
    void AddMusic(float peak) { m_music += peak; }
    /// Ends the frame (`dt` real seconds) and returns the factor for every effect, 0..1.
    float End(float dt);
    float gain() const { return m_gain; }
    /// This frame's sums before the limiter: effects, music.
    float effectsSum() const { return m_sum; }
    float musicSum() const { return m_music; }

    /// OpenAL's inverse-distance-clamped attenuation (rolloff 1) at `distance` metres.
    static float Attenuation(float distance, float minDistance, float maxDistance);

private:
    float m_sum = 0, m_music = 0, m_gain = 1;
};

} // namespace ih
