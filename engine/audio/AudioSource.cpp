/*
 * The component holds the settings and the resolved clip, while the voices and their clocks live
 * in AudioSystem. The system reads volume, pitch and the distances again each frame, so a change
 * is heard in a sound already playing. Awake resolves the clip early, and enabling or disabling
 * the source starts or stops it through the same Play and Stop that game code calls.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace ih {

IH_REGISTER_COMPONENT(AudioSource);

void AudioSource::VisitFields(FieldVisitor& v) {
    v.Field("clip", clip);
    v.Field("volume", volume);
    v.Field("pitch", pitch);
    v.Field("loop", loop);
    v.Field("mute", mute);
    v.Field("playOnAwake", playOnAwake);
    v.Field("spatial", spatial);
    v.Field("minDistance", minDistance);
    v.Field("maxDistance", maxDistance);
    v.Field("group", group);
}

void AudioSource::Awake() {
    clipAsset();
}

void AudioSource::PrepareAhead() {
    if (!clip.empty()) AudioClip::Prefetch(clip);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

float AudioSource::effectiveVolume() const {
    return std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

float AudioSource::effectivePitch() const {
    // The lower bound keeps the voice's clock moving, so a clip that does not loop still ends.
    return std::isfinite(pitch) ? std::clamp(pitch, 0.05f, 4.f) : 1.f;
}

std::shared_ptr<AudioClip> AudioSource::clipAsset() {
    // The name is remembered even when loading gave null, so a missing clip is not looked up again
    // until `clip` changes.
    if (clip != m_clipLoaded) {
        m_clip = clip.empty() ? nullptr : AudioClip::Load(clip);
        m_clipLoaded = clip;
    }
    return m_clip;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
    m_clip = std::move(c);
    // Both names are set together, or clipAsset would replace this clip by loading one by name.
    clip = m_clipLoaded = m_clip ? m_clip->name() : "";
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    AudioSystem::Get().Start(*this, clipAsset(), false, 1);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    AudioSystem::Get().Start(*this, oneShot, true,
                             std::isfinite(volumeScale) ? std::max(0.f, volumeScale) : 0.f);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    PlayOneShot(AudioClip::Load(clipName), volumeScale);
}

void AudioSource::Stop() {
    AudioSystem::Get().StopSource(*this, true);
}

bool AudioSource::isPlaying() const {
    return AudioSystem::Get().IsPlaying(*this);
}

float AudioSource::time() const {
    return float(AudioSystem::Get().MainClipTime(*this));
}

} // namespace ih
