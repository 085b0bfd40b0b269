/*
 * Keeps a fixed set of voices, each with its own clock, and passes them on to a backend that is
 * made when the first sound starts. Start and PlayAt take a slot through TakeSlot and fill it;
 * PollInput advances the clocks and retires finished voices; Render works out every voice's gain,
 * limits the effects as a group and updates the backend. Because the clocks run here, a voice the
 * backend could not play still lasts its proper time. Clips carry the device buffer and the tag of
 * the backend that made it, which shows when a buffer is stale.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunReport.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace ih {

namespace {
bool s_alive = false; // false once the system is gone (process exit), so late clips free nothing
// The first backend gets tag 1, so the 0 of a fresh clip matches none that was made.
uint64_t s_nextTag = 0;
// Runs during static initialization. The two variables above have constant initial values, so the
// true that Get writes to s_alive here is not overwritten later.
const bool kRegistered = [] {
    EngineLoop::AddSystem(&AudioSystem::Get());
    RunReport::SetSection("audio", [] {
        const AudioSystem& a = AudioSystem::Get();
        const AudioSystem::Stats& s = a.stats();
        return nlohmann::json{{"voices_started", s.started},
                              {"voices_replaced", s.voicesReplaced},
                              {"bursts_dropped", s.burstsDropped},
                              {"voices_peak", s.peakVoices},
                              {"effects_peak_sum", s.peakEffectsSum},
                              {"mix_peak_sum", s.peakMixSum},
                              {"effects_limiter_min_gain", s.minLimiterGain},
                              {"music_volume", a.groupVolume(AudioGroup::Music)},
                              {"effects_volume", a.groupVolume(AudioGroup::Effects)}};
    });
    return true;
}();
} // namespace

AudioSystem& AudioSystem::Get() {
    static AudioSystem s;
    s_alive = true;
    return s;
}

AudioSystem::~AudioSystem() {
    // The backend must still exist here: retiring a voice stops it there, and may drop the last
    // reference to a clip, whose destructor then frees its buffer.
    StopAll();
    m_backend.reset();
    s_alive = false;
}

AudioBackend& AudioSystem::backend() {
    if (!m_backend) {
        m_backendTag = ++s_nextTag;
        // A device is opened only for a run with a window: headless runs, tools and unit tests
        // (which never start the platform's video) stay silent and leave the speakers alone.
        bool windowed = !Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
        if (!windowed || !Settings::GetBool("audio.enabled", true)) {
            m_backend = std::make_unique<NullAudioBackend>();
        } else {
            std::string error;
            // A failed open is tried once only, as the silent backend put in its place is kept
            // from then on.
            m_backend = OpenAlBackend::Open(error);
            if (!m_backend) {
                Debug::LogWarning("Audio: " + error + "; sounds play silently");
                m_backend = std::make_unique<NullAudioBackend>();
            }
        }
    }
    return *m_backend;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> b) {
    // Voice ids belong to the old backend, so they are stopped before it goes. The new tag then
    // makes TakeSlot create each clip's buffer afresh.
    StopAll();
    m_backend = std::move(b);
    m_backendTag = ++s_nextTag;
}

void AudioSystem::UseNullBackend() {
    SetBackend(std::make_unique<NullAudioBackend>());
}

void AudioSystem::ReleaseClipBuffer(AudioClip& clip) {
    // Tested before Get, which would set s_alive again and hand out a destroyed system.
    if (!s_alive) return;
    AudioSystem& a = Get();
    // With another tag the number comes from an earlier backend and could name a different clip's
    // buffer in this one.
    if (a.m_backend && clip.backendTag == a.m_backendTag) a.m_backend->DestroyBuffer(clip.backendBuffer);
    clip.backendBuffer = 0;
}

// The limiter's gain is not included; callers multiply it in for effects. A null source means a
// sound at a point, which keeps the default pitch 1 and no loop.
VoiceParams AudioSystem::ParamsFor(const Voice& v, const AudioSource* s) const {
    VoiceParams p;
    const float group = m_groupVolume[size_t(v.group)];
    if (!s) { // a sound at a point
        p.gain = v.volumeScale * group;
        p.spatial = true;
        p.position = v.position3;
        p.minDistance = v.minDistance;
        p.maxDistance = v.maxDistance;
        return p;
    }
    // Volume 0.5, scale 0.8 and group volume 0.5 give a gain of 0.2.
    p.gain = s->mute ? 0.f : s->effectiveVolume() * v.volumeScale * group;
    p.pitch = s->effectivePitch();
    p.loop = !v.oneShot && s->loop;
    p.spatial = s->spatial;
    p.position = s->transform()->position();
    p.minDistance = s->minDistance;
    p.maxDistance = s->maxDistance;
    return p;
}

// Counts the voices of this clip that are still within their first kBurstSeconds. Positions are in
// clip seconds, so at pitch 2 a voice leaves the burst in half the real time.
bool AudioSystem::InBurst(const AudioClip& clip) const {
    int recent = 0;
    for (const Voice& v : m_voices)
        recent += v.active && v.clip.get() == &clip && v.position < kBurstSeconds;
    return recent >= kMaxBurst;
}

AudioSystem::Voice* AudioSystem::TakeSlot(AudioBackend& b, const std::shared_ptr<AudioClip>& clip) {
    // Comes first, so that a dropped sound neither makes a buffer nor pushes out another voice.
    if (InBurst(*clip)) {
        m_stats.burstsDropped++;
        return nullptr;
    }
    // A buffer that could not be made stays 0 and is tried again on the next play.
    if (clip->backendTag != m_backendTag || !clip->backendBuffer) {
        clip->backendBuffer = b.CreateBuffer(*clip);
        clip->backendTag = m_backendTag;
    }
    Voice* slot = nullptr;
    for (Voice& v : m_voices)
        if (!v.active) {
            slot = &v;
            break;
        }
    if (!slot) { // full: the oldest one-shot makes room
        for (Voice& v : m_voices)
            if (v.oneShot && (!slot || v.serial < slot->serial)) slot = &v;
        // Main clips are never replaced, so when they fill every slot the new sound is refused.
        if (!slot) return nullptr;
        Retire(*slot);
        m_stats.voicesReplaced++;
    }
    return slot;
}

bool AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool oneShot,
                        float volumeScale) {
    // A length of zero would also divide by zero when PollInput wraps a loop.
    if (!clip || clip->length() <= 0) return false;
    // Leaves at most one main voice per source, which MainClipTime relies on, and frees its slot
    // for the new one.
    if (!oneShot) StopSource(source, false);
    AudioBackend& b = backend();
    Voice* slot = TakeSlot(b, clip);
    if (!slot) return false;
    m_stats.started++;
    slot->active = true;
    slot->oneShot = oneShot;
    slot->source = &source;
    slot->clip = clip;
    slot->position = 0;
    slot->volumeScale = volumeScale;
    slot->serial = ++m_serial;
    AudioGroup group = AudioGroup::Effects;
    ParseAudioGroup(source.group, group); // an unknown name plays as an effect
    slot->group = group;
    VoiceParams p = ParamsFor(*slot, &source);
    // Uses the gain from the latest Render, so a new effect does not start louder than those
    // already limited.
    if (group == AudioGroup::Effects) p.gain *= m_limiter.gain();
    // With -1 the voice is silent but keeps its slot and clock, so isPlaying behaves as usual.
    slot->backendVoice = clip->backendBuffer ? b.Play(clip->backendBuffer, p) : -1;
    return true;
}

bool AudioSystem::PlayAt(const std::shared_ptr<AudioClip>& clip, const Vec3& position, float volume,
                         float minDistance, float maxDistance, AudioGroup group) {
    if (!clip || clip->length() <= 0) return false;
    AudioBackend& b = backend();
    Voice* slot = TakeSlot(b, clip);
    if (!slot) return false;
    m_stats.started++;
    slot->active = true;
    slot->oneShot = true;
    // Tells PollInput that the null source is intended and not a source that has been destroyed.
    slot->atPoint = true;
    slot->source = nullptr;
    slot->clip = clip;
    slot->position = 0;
    slot->volumeScale = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    slot->serial = ++m_serial;
    slot->group = group;
    slot->position3 = position;
    slot->minDistance = minDistance;
    slot->maxDistance = maxDistance;
    VoiceParams p = ParamsFor(*slot, nullptr);
    if (group == AudioGroup::Effects) p.gain *= m_limiter.gain();
    slot->backendVoice = clip->backendBuffer ? b.Play(clip->backendBuffer, p) : -1;
    return true;
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    m_groupVolume[size_t(group)] = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

bool AudioSystem::SetGroupVolume(std::string_view name, float volume) {
    AudioGroup group;
    if (!ParseAudioGroup(name, group)) return false;
    SetGroupVolume(group, volume);
    return true;
}

void AudioSystem::Retire(Voice& v) {
    // Must come before the reset, which forgets the voice id and may destroy the clip and its
    // buffer while it is still playing.
    if (v.backendVoice >= 0 && m_backend) m_backend->Stop(v.backendVoice);
    v = Voice{};
}

void AudioSystem::StopAll() {
    for (Voice& v : m_voices)
        if (v.active) Retire(v);
}

void AudioSystem::StopSource(const AudioSource& source, bool oneShots) {
    for (Voice& v : m_voices)
        if (v.active && v.source.Get() == &source && (oneShots || !v.oneShot)) Retire(v);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : m_voices)
        if (v.active && v.source.Get() == &source) return true;
    return false;
}

double AudioSystem::MainClipTime(const AudioSource& source) const {
    for (const Voice& v : m_voices)
        if (v.active && !v.oneShot && v.source.Get() == &source) return v.position;
    return 0;
}

int AudioSystem::activeVoiceCount() const {
    int n = 0;
    for (const Voice& v : m_voices)
        n += v.active;
    return n;
}

void AudioSystem::PollInput() {
    // The backend is told only when the pause state changes.
    if (EngineLoop::paused() != m_paused) {
        m_paused = EngineLoop::paused();
        if (m_backend)
            for (Voice& v : m_voices)
                if (v.active && v.backendVoice >= 0) m_backend->SetPaused(v.backendVoice, m_paused);
    }
    // A paused frame has no real time in it, so the voices' clocks hold with the backend's.
    double dt = Time::unscaledDeltaTime();
    for (Voice& v : m_voices) {
        if (!v.active) continue;
        AudioSource* s = v.source.Get();
        // The source was destroyed while its sound was playing.
        if (!s && !v.atPoint) {
            Retire(v);
            continue;
        }
        // A 0.02 s frame at pitch 2 moves the voice 0.04 s through its clip.
        v.position += dt * double(s ? s->effectivePitch() : 1.f);
        double length = v.clip->length();
        if (s && !v.oneShot && s->loop) {
            // Takes off all whole passes at once, since a long frame can span several: position 5
            // in a 2 s clip becomes 5 - 2 * 2 = 1.
            if (v.position >= length) v.position -= length * double(int64_t(v.position / length));
        } else if (v.position >= length - 1e-9) {
            // The small tolerance above absorbs rounding: ten steps of 0.1 add up to just under 1
            // and would otherwise hold a 1 s clip for another frame.
            Retire(v);
        }
    }
}

// Needs two passes, because the limiter's gain depends on the sum of all effects and no voice can
// be scaled before that is known.
void AudioSystem::Render() {
    if (!m_backend) return; // nothing has played yet
    AudioListener* l = AudioListener::current();
    if (l)
        m_backend->SetListener(l->transform()->position(), l->transform()->rotation(), AudioListener::volume());
    const Vec3 ears = l ? l->transform()->position() : Vec3(0);
    // Filled only for the voices the first pass visits; the second pass skips the same ones, so it
    // reads no unset entry.
    std::array<VoiceParams, kMaxVoices> params;
    m_limiter.Begin();
    for (size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& v = m_voices[i];
        if (!v.active) continue;
        const AudioSource* s = v.source.Get();
        if (!s && !v.atPoint) continue;
        params[i] = ParamsFor(v, s);
        const VoiceParams& p = params[i];
        float at = p.spatial && l ? MixLimiter::Attenuation(Math::Distance(p.position, ears), p.minDistance,
                                                            p.maxDistance)
                                  : 1.f;
        // Estimates the loudest this voice can get: gain 0.5, attenuation 0.5 and clip peak 0.8
        // add 0.2 to the sum.
        if (v.group == AudioGroup::Effects)
            m_limiter.Add(p.gain * at * v.clip->peak());
        else
            m_limiter.AddMusic(p.gain * at * v.clip->peak());
    }
    const float effects = m_limiter.End(float(Time::unscaledDeltaTime()));
    m_stats.peakEffectsSum = std::max(m_stats.peakEffectsSum, m_limiter.effectsSum());
    // Music is added unscaled, as the limiter turns down effects only: an effects sum of 2 at gain
    // 0.5 plus music at 0.3 makes 1.3.
    m_stats.peakMixSum = std::max(m_stats.peakMixSum, m_limiter.effectsSum() * effects + m_limiter.musicSum());
    m_stats.minLimiterGain = std::min(m_stats.minLimiterGain, effects);
    m_stats.peakVoices = std::max(m_stats.peakVoices, activeVoiceCount());
    for (size_t i = 0; i < m_voices.size(); ++i) {
        const Voice& v = m_voices[i];
        if (!v.active || v.backendVoice < 0 || (!v.source.Get() && !v.atPoint)) continue;
        if (v.group == AudioGroup::Effects) params[i].gain *= effects;
        m_backend->Update(v.backendVoice, params[i]);
    }
}

} // namespace ih
