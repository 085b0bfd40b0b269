#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioGroup.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>

namespace ih {

class AudioClip;
class AudioSource;

/// Plays the sources' sounds. Every voice keeps its own clock in real seconds (advanced by the
/// frame's real time × pitch), so a sound is "playing" for exactly clip length / pitch whatever
/// the backend — the null backend of headless runs included. The backend is chosen on first use:
/// OpenAL in a windowed run (the platform's video is up) unless the setting "audio.enabled" is
/// false, falling back to null (with one warning) when no device opens; null otherwise (headless
/// runs, tools, unit tests). Joins the loop when the library loads.
class AudioSystem final : public EngineSystem {
public:
    /// After the UI (900), before the renderer (1000).
    static constexpr int kOrder = 950;
    /// Sounds at once; a new one-shot beyond this replaces the oldest one-shot.
    static constexpr int kMaxVoices = 32;

    /// Voices of one clip that may start within kBurstSeconds of each other; more add nothing an
    /// ear hears (a roadblock's twenty charges going off at once) and are not started.
    static constexpr int kMaxBurst = 3;
    static constexpr double kBurstSeconds = 0.05;

    static AudioSystem& Get();
    ~AudioSystem() override;
    int order() const override { return kOrder; }
    /// Advances every voice's clock and retires finished ones.
    void PollInput() override;
    /// Hands volumes, pitches, positions and the listener to the backend.
    void Render() override;

    /// Starts a voice for a source: its main clip (replacing the one playing) or a one-shot.
    /// False when the clip is empty or the same clip has just started kMaxBurst times.
    bool Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot, float volumeScale);
    /// Stops the source's voices (its main clip, and its one-shots too when asked).
    void StopSource(const AudioSource& source, bool oneShots);
    /// Whether any voice of the source sounds (one-shots included).
    bool IsPlaying(const AudioSource& source) const;
    /// Seconds into the source's main clip, 0 when it is not playing.
    double MainClipTime(const AudioSource& source) const;
    int activeVoiceCount() const;

    /// Plays a clip once at a point in the world, from no source (impacts: the bullet that made
    /// the sound is gone at once). Takes a voice like any one-shot; false when the clip is empty.
    bool PlayAt(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume, float minDistance,
                float maxDistance, AudioGroup group = AudioGroup::Effects);

    /// Volume of a group, 0..1 (values outside are clamped; not a number counts as 0). Reaches
    /// every voice of the group in the next frame's hand-over to the backend.
    void SetGroupVolume(AudioGroup group, float volume);
    /// The same by name ("effects", "music"); false for an unknown name.
    bool SetGroupVolume(std::string_view group, float volume);
    float groupVolume(AudioGroup group) const { return m_groupVolume[size_t(group)]; }
    /// Whether the voices are held for a paused game (EngineLoop::paused): each goes on from where
    /// it stopped afterwards.
    bool voicesPaused() const { return m_paused; }
    /// The factor the limiter puts on effects this frame, 0..1.
    float effectsLimiterGain() const { return m_limiter.gain(); }

    /// What the mix went through since the start (the run report's "audio" section).
    struct Stats {
        uint64_t started = 0;        ///< voices started, one-shots included
        uint64_t voicesReplaced = 0; ///< one-shots cut short to make room
        uint64_t burstsDropped = 0;  ///< starts left out because the same clip had just started
        int peakVoices = 0;          ///< most voices at once
        float peakEffectsSum = 0;    ///< largest sum of effect peaks at the listener, before the limiter
        float peakMixSum = 0;        ///< largest sum of all peaks at the listener, after it
        float minLimiterGain = 1;    ///< deepest the limiter turned effects down
    };
    const Stats& stats() const { return m_stats; }

    /// Switches to a backend (tests; null restores the automatic choice on next use). Stops every voice.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    void UseNullBackend();
    /// The backend, opened now if needed.
    AudioBackend& backend();

    /// Frees the device buffer of a clip that is going away.
    static void ReleaseClipBuffer(AudioClip& clip);

private:
    AudioSystem() = default;
    struct Voice {
        bool active = false;
        bool oneShot = false;
        Handle<AudioSource> source; // none for a sound played at a point
        bool atPoint = false;
        AudioGroup group = AudioGroup::Effects;
        Vec3 position3{0}; // world metres, sounds at a point
        float minDistance = 1, maxDistance = 500;
        std::shared_ptr<AudioClip> clip;
        double position = 0; // seconds into the clip
        float volumeScale = 1;
        int backendVoice = -1;
        uint64_t serial = 0; // start order, for replacing the oldest
    };
    VoiceParams ParamsFor(const Voice& v, const AudioSource* s) const;
    Voice* TakeSlot(AudioBackend& b, const std::shared_ptr<AudioClip>& clip);
    bool InBurst(const AudioClip& clip) const;
    void Retire(Voice& v);
    void StopAll();

    std::array<Voice, kMaxVoices> m_voices;
    std::unique_ptr<AudioBackend> m_backend;
    uint64_t m_backendTag = 0, m_serial = 0;
    float m_groupVolume[kAudioGroupCount] = {1, 1};
    bool m_paused = false;
    MixLimiter m_limiter;
    Stats m_stats;
};

} // namespace ih
